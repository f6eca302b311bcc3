#include "waybill/WaybillPages.h"

#include "report/SnapshotLayout.h"
#include "waybill/CalibrationStore.h"

namespace tolvi {

QList<qint64> recordsOnPages(const report::ReportSnapshot& laidOut, const QList<qint64>& recordIds,
                             int first, int last) {
    QList<qint64> ids;
    first = std::max(first, 0);
    last = std::min(last, laidOut.pageCount() - 1);
    for (int page = first; page <= last; ++page)
        for (const report::PlacedBand& band : laidOut.pages[static_cast<size_t>(page)]) {
            // The single report prints its band once, for no record of a dataset.
            const int index = band.record < 0 ? 0 : band.record;
            if (index < recordIds.size() && !ids.contains(recordIds[index]))
                ids.append(recordIds[index]);
        }
    return ids;
}

QString printChoiceKey(Courier courier, WaybillReportKind kind) {
    return QStringLiteral("%1-%2").arg(courierCode(courier), kind == WaybillReportKind::Batch
                                                                 ? QStringLiteral("batch")
                                                                 : QStringLiteral("single"));
}

PageSource waybillPages(const std::shared_ptr<const WaybillRun>& run, const QString& printerName,
                        const QPageLayout& layout) {
    std::shared_ptr<report::ReportSnapshot> laid =
        report::laidOutOn(*run->report, layout.pageSize(), layout.orientation());
    // The calibration belongs to the printer the pages are painted for.
    laid->contentTransform = loadCalibration(printerName, run->courier, run->kind).transform();

    PageSource pages;
    pages.layout = laid->page.pageLayout();
    // Positions count from the paper's edge: a layout in full-page mode keeps
    // the printer from moving the origin to its printable area.
    pages.layout.setMode(QPageLayout::FullPageMode);
    pages.pageCount = laid->pageCount();
    pages.title = QStringLiteral("快递单");
    pages.paintPage = [laid](QPainter& painter, int index) {
        report::paintReportPage(painter, *laid, index);
    };
    pages.printerName = printerName;
    pages.layFor = [run](const QString& name, const QPageLayout& l) {
        return waybillPages(run, name, l);
    };
    pages.printChoiceKey = printChoiceKey(run->courier, run->kind);
    if (run->printed)
        pages.printed = [run, laid](QWidget* parent, int first, int last) {
            run->printed(parent, recordsOnPages(*laid, run->recordIds, first, last));
        };
    return pages;
}

PageSource waybillPages(const std::shared_ptr<const WaybillRun>& run) {
    return waybillPages(run, printRunPrinterName(), run->report->page.pageLayout());
}

} // namespace tolvi
