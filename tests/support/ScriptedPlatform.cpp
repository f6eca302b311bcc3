/*
 * Provides a test double for the program's Platform: message, dialog, URL, preview and print calls
 * are recorded in public fields and answered from queues the test fills beforehand. install hands
 * a new instance to setPlatform and returns a raw pointer for the test to script and inspect. An
 * empty queue gives a cancel-like answer, so a test scripts only the calls it expects. A queued
 * preview script receives a real PreviewDialog, which clickPreviewButton can drive.
 */
#include "support/ScriptedPlatform.h"

#include "platform/PreviewDialog.h"

#include <QAbstractButton>
#include <QAction>
#include <QPrinter>
#include <QToolBar>

namespace tolvi::test {

ScriptedPlatform* ScriptedPlatform::install() {
    auto p = std::make_unique<ScriptedPlatform>();
    // The pointer is taken before the move, since p is empty afterwards.
    ScriptedPlatform* raw = p.get();
    setPlatform(std::move(p));
    return raw;
}

QStringList ScriptedPlatform::texts() const {
    QStringList t;
    for (const auto& m : messages)
        t.append(m.text);
    return t;
}

void ScriptedPlatform::warning(QWidget*, const QString& text, const QString& caption) {
    messages.append({Message::Warning, text, caption});
}

void ScriptedPlatform::information(QWidget*, const QString& text, const QString& caption) {
    messages.append({Message::Information, text, caption});
}

void ScriptedPlatform::error(QWidget*, const QString& text) {
    messages.append({Message::Error, text, {}});
}

// Answers are used first-in first-out across all questions, and defaultButton is ignored. With
// none queued, YesNo gives No and any other set gives Cancel.
MsgButton ScriptedPlatform::question(QWidget*, const QString& text, const QString& caption,
                                     MsgButtons buttons, MsgButton, MsgIcon icon) {
    messages.append({Message::Question, text, caption, icon});
    if (!answers.isEmpty())
        return answers.dequeue();
    return buttons == MsgButtons::YesNo ? MsgButton::No : MsgButton::Cancel;
}

// Open and save dialogs share the fileNames queue, so paths are queued in the order the dialogs
// appear.
QString ScriptedPlatform::openFileName(QWidget*, const QString& title, const QString&,
                                       const QString& filter) {
    dialogTitles.append(title);
    dialogFilters.append(filter);
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

QString ScriptedPlatform::saveFileName(QWidget*, const QString& title, const QString&,
                                       const QString& filter, const QString&) {
    dialogTitles.append(title);
    dialogFilters.append(filter);
    return fileNames.isEmpty() ? QString() : fileNames.dequeue();
}

bool ScriptedPlatform::openUrl(const QUrl& url) {
    openedUrls.append(url);
    return openUrlSucceeds;
}

void ScriptedPlatform::preview(QWidget* parent, const PageSource& pages) {
    ++previews;
    lastPreview = pages;
    // A queued script takes precedence and consumes no PDF path. The dialog exists only while the
    // script runs.
    if (!previewScripts.isEmpty()) {
        PreviewDialog dialog(pages, parent);
        previewScripts.dequeue()(dialog);
        return;
    }
    if (!previewPdfPaths.isEmpty())
        renderPagesToPdf(pages, previewPdfPaths.dequeue());
}

bool ScriptedPlatform::print(QPrinter& printer, const PageSource& pages) {
    ++prints;
    lastPrint = pages;
    lastPrinterResolution = printer.resolution();
    if (!printPdfPaths.isEmpty())
        return renderPagesToPdf(pages, printPdfPaths.dequeue());
    return true;
}

// Counted even when unanswered. No queued answer, or one with accept false, returns false and
// leaves the printer unchanged.
bool ScriptedPlatform::printDialog(QWidget*, QPrinter& printer, int minPage, int maxPage) {
    ++printDialogs;
    if (printDialogAnswers.isEmpty())
        return false;
    const PrintDialogAnswer a = printDialogAnswers.dequeue();
    if (!a.accept)
        return false;
    // What QPrintDialog does with the seller's choice on accepting.
    if (a.printerName.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(a.outputFile);
    } else {
        printer.setPrinterName(a.printerName);
    }
    if (a.paper.isValid())
        printer.setPageSize(a.paper);
    printer.setPageOrientation(a.orientation);
    printer.setCopyCount(a.copies);
    // The page range is clamped into the dialog's range: with pages 1 to 3, a request for 2 to 9
    // prints 2 to 3. A fromPage of 0 prints all pages.
    if (a.fromPage > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(std::clamp(a.fromPage, minPage, maxPage),
                          std::clamp(a.toPage, minPage, maxPage));
    } else {
        printer.setPrintRange(QPrinter::AllPages);
    }
    return true;
}

// Toolbar actions are searched before buttons. If no caption matches, qFatal ends the whole test
// run.
void clickPreviewButton(PreviewDialog& dialog, const QString& caption) {
    for (QToolBar* bar : dialog.findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (a->text() == caption) {
                a->trigger();
                return;
            }
    for (QAbstractButton* b : dialog.findChildren<QAbstractButton*>())
        if (b->text() == caption) {
            b->click();
            return;
        }
    qFatal("no preview button %s", qPrintable(caption));
}

} // namespace tolvi::test
