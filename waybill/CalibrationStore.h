#pragma once
// Calibrations kept in the user's settings, one per printer, courier and
// report. Nothing stored means no correction. Values stored before the batch
// report had its own are the single report's, and the batch report's too
// until the seller sets that one.

#include "waybill/Calibration.h"
#include "waybill/Courier.h"
#include "waybill/WaybillReportKind.h"

#include <QString>
#include <optional>

namespace tolvi {

inline const QString kKeyCalibration = QStringLiteral("\\Software\\brimvale\\kdd\\calibration");
// The entry that stands for "no printer": print runs on a machine without a
// printer look their calibration up under this name.
inline const QString kPdfPrinterName = QStringLiteral("PDF");

// Identity when nothing (or nothing readable) is stored.
PrintCalibration loadCalibration(const QString& printerName, Courier courier,
                                 WaybillReportKind report = WaybillReportKind::Single);
// Clamps before storing; for the single report the identity removes the
// stored value (the batch report keeps it, so it no longer follows the
// single report's).
void saveCalibration(const QString& printerName, Courier courier, const PrintCalibration& c,
                     WaybillReportKind report = WaybillReportKind::Single);

// The printer print runs will use: the default printer, empty when none.
QString printRunPrinterName();
// Replaces the default printer's name in printRunPrinterName (tests);
// nullopt restores the real lookup.
void setPrintRunPrinterForTesting(std::optional<QString> printerName);

// What a print run for the courier on the default printer applies.
PrintCalibration printRunCalibration(Courier courier,
                                     WaybillReportKind report = WaybillReportKind::Single);

} // namespace tolvi
