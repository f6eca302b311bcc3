/*
 * Reads and writes calibrations in the user's settings under kKeyCalibration, with one value name
 * for each printer, courier and report, built by valueName. Loading a batch calibration falls back
 * to the single one when the batch value is missing or unreadable. Print runs find their printer
 * through printRunPrinterName, which tests can override.
 */
#include "waybill/CalibrationStore.h"

#include "platform/SettingsStore.h"

#include <QPrinterInfo>
#include <QUrl>

namespace tolvi {
namespace {

// Printer names may hold slashes and backslashes, which the settings read as
// key separators, so the name is percent-encoded into the value name.
QString valueName(const QString& printerName, Courier courier, WaybillReportKind report) {
    // An empty printer name maps to kPdfPrinterName, so machines without a printer share one
    // entry.
    const QString printer = printerName.isEmpty() ? kPdfPrinterName : printerName;
    const QString kind = report == WaybillReportKind::Batch ? QStringLiteral("-batch") : QString();
    // A printer named "Office\Laser" becomes the courier code, then "-batch" for the batch report
    // only, then "@Office%5CLaser".
    return courierCode(courier) + kind + QLatin1Char('@') +
           QString::fromLatin1(QUrl::toPercentEncoding(printer));
}

std::optional<QString>& printerOverride() {
    static std::optional<QString> name;
    return name;
}

} // namespace

PrintCalibration loadCalibration(const QString& printerName, Courier courier,
                                 WaybillReportKind report) {
    if (report == WaybillReportKind::Batch) {
        const QString text =
            SettingsStore::read(kKeyCalibration, valueName(printerName, courier, report));
        if (const auto c = PrintCalibration::fromText(text))
            return *c;
    }
    const QString text = SettingsStore::read(
        kKeyCalibration, valueName(printerName, courier, WaybillReportKind::Single));
    return PrintCalibration::fromText(text).value_or(PrintCalibration{});
}

void saveCalibration(const QString& printerName, Courier courier, const PrintCalibration& c,
                     WaybillReportKind report) {
    const PrintCalibration value = c.clamped();
    // For the single report the identity writes empty text, which the header describes as removing
    // the value. A batch identity is written out, so the batch report stops following the single
    // report's value.
    const bool remove = value.isIdentity() && report == WaybillReportKind::Single;
    SettingsStore::write(kKeyCalibration, valueName(printerName, courier, report),
                         remove ? QString() : value.toText());
}

QString printRunPrinterName() {
    // An override wins even when it is an empty string.
    if (printerOverride())
        return *printerOverride();
    return QPrinterInfo::defaultPrinter().printerName();
}

void setPrintRunPrinterForTesting(std::optional<QString> printerName) {
    printerOverride() = std::move(printerName);
}

PrintCalibration printRunCalibration(Courier courier, WaybillReportKind report) {
    return loadCalibration(printRunPrinterName(), courier, report);
}

} // namespace tolvi
