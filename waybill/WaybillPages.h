#pragma once
// The pages of a waybill print run as the preview and the printer get them:
// laid out for the printer and paper chosen (align-to-bottom measured on that
// paper), painted with that printer's calibration for the run's courier and
// report, and knowing which records each page carries.

#include "platform/Platform.h"
#include "report/ReportRenderer.h"
#include "waybill/Courier.h"
#include "waybill/WaybillReportKind.h"

#include <QList>
#include <functional>
#include <memory>

namespace tolvi {

struct WaybillRun {
    Courier courier = Courier::STO;
    WaybillReportKind kind = WaybillReportKind::Single;
    // The filled report, frozen when the run started.
    std::shared_ptr<const report::ReportSnapshot> report;
    // The record (rowid in table data) of each report record; the single
    // report's one record is the first.
    QList<qint64> recordIds;
    // Told which records the printer received, after a job without error.
    std::function<void(QWidget* parent, const QList<qint64>& printed)> printed;
};

// The records on pages first..last (0-based) of the report as laid out, in
// print order, each once.
QList<qint64> recordsOnPages(const report::ReportSnapshot& laidOut, const QList<qint64>& recordIds,
                             int first, int last);

// The name the seller's printer choice is remembered under ("STO-single").
QString printChoiceKey(Courier courier, WaybillReportKind kind);

// The run's pages for that printer (empty: a PDF file) and paper.
PageSource waybillPages(const std::shared_ptr<const WaybillRun>& run, const QString& printerName,
                        const QPageLayout& layout);
// The pages the run starts with: the default printer and the report's paper.
PageSource waybillPages(const std::shared_ptr<const WaybillRun>& run);

} // namespace tolvi
