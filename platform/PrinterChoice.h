#pragma once
// The seller's printer, paper, orientation and copies as chosen in the print
// dialog, remembered under a name (one per kind of print job), so that the
// next preview of that kind starts on them.

#include <QPageLayout>
#include <QPageSize>
#include <QString>
#include <optional>

class QPrinter;

namespace tolvi {

struct PrinterChoice {
    QString printerName; // empty: print to a PDF file
    QString outputFile;  // that file
    QPageSize paper;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int copies = 1;
};

inline const QString kKeyPrinterChoices = QStringLiteral("\\Software\\brimvale\\kdd\\printers");

PrinterChoice printerChoiceOf(const QPrinter& printer);
// nullopt when nothing (or nothing usable) is remembered under that name.
std::optional<PrinterChoice> loadPrinterChoice(const QString& name);
void savePrinterChoice(const QString& name, const PrinterChoice& choice);

// The printer the printer object prints to (empty: a PDF file) and its sheet
// with no margins, in full-page mode: what pages are laid out for.
QString targetPrinterName(const QPrinter& printer);
QPageLayout targetLayout(const QPrinter& printer);

// Sets the printer up for a preview: on the remembered choice when there is
// one, else on preferredPrinter (when installed) with the given layout.
// A remembered printer that no longer exists gives way to the default
// printer; the returned note says so (empty otherwise).
QString setUpPrinter(QPrinter& printer, const std::optional<PrinterChoice>& remembered,
                     const QString& preferredPrinter, const QPageLayout& layout);

// The note shown when the remembered printer is gone.
QString missingPrinterNote(const QString& printerName, const QString& defaultPrinter);

} // namespace tolvi
