/*
 * Remembers, for each kind of pages, the seller's printer (or PDF file), paper, orientation and
 * copies in SettingsStore under "name.field" keys, and sets up a QPrinter from such a choice.
 * printerChoiceOf reads a choice off a printer, savePrinterChoice writes it with the paper last,
 * and loadPrinterChoice reads it back, treating an unreadable paper as no choice. setUpPrinter
 * applies a remembered choice whose printer still exists. Otherwise it falls back to the default
 * or preferred printer and the pages' own paper, and returns a note when a remembered printer is
 * gone.
 */
#include "platform/PrinterChoice.h"

#include "platform/SettingsStore.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace tolvi {
namespace {

// The key is the choice's name, a dot and the field, such as "paper" or "copies".
QString value(const QString& name, const char* field) {
    return SettingsStore::read(kKeyPrinterChoices, name + QLatin1Char('.') + QLatin1String(field));
}

void store(const QString& name, const char* field, const QString& v) {
    SettingsStore::write(kKeyPrinterChoices, name + QLatin1Char('.') + QLatin1String(field), v);
}

// A standard paper by its id; any other by its size in millimetres.
QString paperText(const QPageSize& paper) {
    // A 100 × 150 mm paper of no standard id is stored as "100.00x150.00".
    if (paper.id() != QPageSize::Custom)
        return QString::number(int(paper.id()));
    const QSizeF mm = paper.size(QPageSize::Millimeter);
    return QStringLiteral("%1x%2").arg(mm.width(), 0, 'f', 2).arg(mm.height(), 0, 'f', 2);
}

QPageSize paperFromText(const QString& text) {
    bool ok = false;
    const int id = text.toInt(&ok);
    // A number below 0 or above Custom gives an invalid size, which loadPrinterChoice reads as no
    // choice.
    if (ok)
        return id > QPageSize::Custom || id < 0 ? QPageSize()
                                                : QPageSize(QPageSize::PageSizeId(id));
    const QStringList wh = text.split(QLatin1Char('x'));
    if (wh.size() != 2)
        return {};
    bool okW = false, okH = false;
    const double w = wh[0].toDouble(&okW), h = wh[1].toDouble(&okH);
    // Each side must be 10 to 5000 mm; any other value, or text not of the form WxH, gives an
    // invalid size.
    if (!okW || !okH || w < 10 || h < 10 || w > 5000 || h > 5000)
        return {};
    // FuzzyMatch lets a size close to a standard paper be taken as that standard paper.
    return QPageSize(QSizeF(w, h), QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

bool installed(const QString& printerName) {
    // An empty name never counts as installed, so it can never select a printer.
    return !printerName.isEmpty() && QPrinterInfo::availablePrinterNames().contains(printerName);
}

void setPaper(QPrinter& printer, const QPageSize& paper, QPageLayout::Orientation orientation) {
    if (paper.isValid())
        printer.setPageLayout(
            QPageLayout(paper, orientation, QMarginsF(), QPageLayout::Millimeter));
    else
        printer.setPageOrientation(orientation);
    // Full page mode puts the painter's origin at the paper's physical corner, as PageSource
    // requires.
    printer.setFullPage(true); // after the layout, which resets it
}

} // namespace

PrinterChoice printerChoiceOf(const QPrinter& printer) {
    PrinterChoice c;
    c.printerName = targetPrinterName(printer);
    // Only a PDF output keeps its file name.
    if (c.printerName.isEmpty())
        c.outputFile = printer.outputFileName();
    c.paper = printer.pageLayout().pageSize();
    c.orientation = printer.pageLayout().orientation();
    c.copies = std::max(1, printer.copyCount());
    return c;
}

std::optional<PrinterChoice> loadPrinterChoice(const QString& name) {
    if (name.isEmpty())
        return std::nullopt;
    PrinterChoice c;
    c.paper = paperFromText(value(name, "paper"));
    // The paper is written last, so a paper that is missing or unreadable means no complete choice
    // was saved.
    if (!c.paper.isValid())
        return std::nullopt;
    c.printerName = value(name, "printer");
    c.outputFile = value(name, "file");
    c.orientation = value(name, "orientation") == QLatin1String("landscape")
                        ? QPageLayout::Landscape
                        : QPageLayout::Portrait;
    // A count that is missing or not a number reads as 0 and becomes 1.
    c.copies = std::clamp(value(name, "copies").toInt(), 1, 999);
    return c;
}

void savePrinterChoice(const QString& name, const PrinterChoice& choice) {
    if (name.isEmpty())
        return;
    store(name, "printer", choice.printerName);
    store(name, "file", choice.printerName.isEmpty() ? choice.outputFile : QString());
    store(name, "orientation",
          choice.orientation == QPageLayout::Landscape ? QStringLiteral("landscape")
                                                       : QStringLiteral("portrait"));
    store(name, "copies", QString::number(std::max(1, choice.copies)));
    store(name, "paper", paperText(choice.paper)); // last: it marks the choice complete
}

QString targetPrinterName(const QPrinter& printer) {
    // Any output format other than the native one, such as PDF, gives the empty name.
    return printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
}

QPageLayout targetLayout(const QPrinter& printer) {
    const QPageLayout current = printer.pageLayout();
    // Margins are dropped so that a comparison with the pages' layout sees only the paper and the
    // orientation.
    return QPageLayout(current.pageSize(), current.orientation(), QMarginsF(),
                       QPageLayout::Millimeter);
}

QString missingPrinterNote(const QString& printerName, const QString& defaultPrinter) {
    return defaultPrinter.isEmpty()
               ? QStringLiteral("上次选用的打印机“%1”已不存在，没有可用的打印机。").arg(printerName)
               : QStringLiteral("上次选用的打印机“%1”已不存在，已改用默认打印机“%2”。")
                     .arg(printerName, defaultPrinter);
}

QString setUpPrinter(QPrinter& printer, const std::optional<PrinterChoice>& remembered,
                     const QString& preferredPrinter, const QPageLayout& layout) {
    // An empty printer name means PDF output, which needs no installed printer.
    if (remembered && (remembered->printerName.isEmpty() || installed(remembered->printerName))) {
        if (remembered->printerName.isEmpty()) {
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(remembered->outputFile);
        } else {
            printer.setPrinterName(remembered->printerName);
        }
        setPaper(printer, remembered->paper, remembered->orientation);
        printer.setCopyCount(remembered->copies);
        return {};
    }
    QString note;
    // The remembered printer is gone: the default printer is used if installed and the remembered
    // copies are kept, while paper and orientation come from the pages' layout below.
    if (remembered) {
        const QString fallback = QPrinterInfo::defaultPrinterName();
        note = missingPrinterNote(remembered->printerName, fallback);
        if (installed(fallback))
            printer.setPrinterName(fallback);
        printer.setCopyCount(remembered->copies);
    } else if (installed(preferredPrinter)) {
        printer.setPrinterName(preferredPrinter);
    }
    // An invalid layout leaves the printer's paper as it is and sets portrait.
    setPaper(printer, layout.isValid() ? layout.pageSize() : QPageSize(),
             layout.isValid() ? layout.orientation() : QPageLayout::Portrait);
    return note;
}

} // namespace tolvi
