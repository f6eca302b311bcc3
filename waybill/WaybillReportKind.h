#pragma once
// The two waybill reports: the single run's and the batch run's. Their bands
// differ in height, so the same courier's texts land apart on the paper and
// each keeps its own printer settings and calibration.

#include <QString>

namespace tolvi {

enum class WaybillReportKind { Single, Batch };

inline QString waybillReportCaption(WaybillReportKind kind) {
    return kind == WaybillReportKind::Batch ? QStringLiteral("批量打印")
                                            : QStringLiteral("单张打印");
}

} // namespace tolvi
