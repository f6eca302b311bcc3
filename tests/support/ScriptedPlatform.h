#pragma once
// The platform double: records every message and answers from queues the
// test filled. An unexpected question answers Cancel/No; an unexpected file
// dialog answers "cancelled"; a preview or print with no queued PDF path is
// recorded only.

#include "platform/Platform.h"

#include <QList>
#include <QPageSize>
#include <QQueue>
#include <QString>
#include <QStringList>

namespace tolvi {
class PreviewDialog;
}

namespace tolvi::test {

// What the seller picks in the print dialog "打印设置".
struct PrintDialogAnswer {
    bool accept = true;
    QString printerName; // empty: print to outputFile
    QString outputFile;
    QPageSize paper; // invalid: the printer's paper stays
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int copies = 1;
    int fromPage = 0, toPage = 0; // 0: all pages
};

struct Message {
    enum Kind { Warning, Information, Error, Question } kind;
    QString text;
    QString caption;
    MsgIcon icon = MsgIcon::Question; // of a question
};

class ScriptedPlatform : public Platform {
public:
    // Installs a fresh double as the program's platform and returns it.
    static ScriptedPlatform* install();

    QList<Message> messages;
    QQueue<MsgButton> answers;       // for question()
    QQueue<QString> fileNames;       // for open/save dialogs, in order
    QQueue<QString> previewPdfPaths; // each preview() renders to the next path
    QList<QUrl> openedUrls;
    bool openUrlSucceeds = true; // false: as on a system with no browser set up
    QStringList dialogTitles;    // titles of the file dialogs shown
    QStringList dialogFilters;
    int previews = 0;
    PageSource lastPreview;
    QQueue<QString> printPdfPaths; // each print() renders to the next path
    int prints = 0;
    PageSource lastPrint;
    int lastPrinterResolution = 0; // dots per inch of the printer handed to print()
    // Each preview() with a script queued opens the program's real preview
    // window and hands it to the script in place of a person.
    QQueue<std::function<void(PreviewDialog&)>> previewScripts;
    QQueue<PrintDialogAnswer> printDialogAnswers; // unexpected dialogs are cancelled
    int printDialogs = 0;

    QStringList texts() const;
    QString lastText() const { return messages.isEmpty() ? QString() : messages.last().text; }
    void clear() { messages.clear(); }

    void warning(QWidget*, const QString& text, const QString& caption) override;
    void information(QWidget*, const QString& text, const QString& caption) override;
    void error(QWidget*, const QString& text) override;
    MsgButton question(QWidget*, const QString& text, const QString& caption, MsgButtons buttons,
                       MsgButton defaultButton, MsgIcon icon) override;
    QString openFileName(QWidget*, const QString& title, const QString& dir,
                         const QString& filter) override;
    QString saveFileName(QWidget*, const QString& title, const QString& dir, const QString& filter,
                         const QString& defaultSuffix) override;
    bool openUrl(const QUrl& url) override;
    void preview(QWidget*, const PageSource& pages) override;
    // Never reaches a real printer.
    bool print(QPrinter& printer, const PageSource& pages) override;
    bool printDialog(QWidget*, QPrinter& printer, int minPage, int maxPage) override;
};

// Triggers the preview window's toolbar button of that caption.
void clickPreviewButton(PreviewDialog& dialog, const QString& caption);

} // namespace tolvi::test
