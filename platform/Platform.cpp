/*
 * Supplies the program's platform services, such as message boxes, file dialogs, opening
 * addresses, copying files, printing and PDF output, through one replaceable Platform object.
 * platform() returns the installed object and creates a default one on first use; setPlatform
 * swaps in another, so code that calls platform() each time picks up the replacement. Printing and
 * renderPagesToPdf share paintPagesOn, which draws each page of a PageSource in millimetre units.
 */
#include "platform/Platform.h"

#include "platform/PreviewDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>

namespace tolvi {
namespace {

// Owns the current Platform for the life of the program; it stays empty until platform() or
// setPlatform fills it.
std::unique_ptr<Platform>& installed() {
    static std::unique_ptr<Platform> instance;
    return instance;
}

// Used by every box with an optional caption: an empty caption is replaced by that box's own
// default.
QString captionOr(const QString& caption, const QString& fallback) {
    return caption.isEmpty() ? fallback : caption;
}

} // namespace

Platform& platform() {
    auto& p = installed();
    // Created lazily, so after setPlatform(nullptr) the next call falls back to a new default
    // Platform.
    if (!p)
        p = std::make_unique<Platform>();
    return *p;
}

void setPlatform(std::unique_ptr<Platform> replacement) {
    // Assigning destroys the previous Platform, so a reference kept from an earlier platform()
    // call no longer refers to a live object.
    installed() = std::move(replacement);
}

void Platform::warning(QWidget* parent, const QString& text, const QString& caption) {
    QMessageBox::warning(parent, captionOr(caption, QStringLiteral("警告")), text);
}

void Platform::information(QWidget* parent, const QString& text, const QString& caption) {
    QMessageBox::information(parent, captionOr(caption, QApplication::applicationName()), text);
}

void Platform::error(QWidget* parent, const QString& text) {
    QMessageBox::critical(parent, QStringLiteral("错误"), text);
}

MsgButton Platform::question(QWidget* parent, const QString& text, const QString& caption,
                             MsgButtons buttons, MsgButton defaultButton, MsgIcon icon) {
    // The warning icon is used only when MsgIcon::Warning is asked for; every other value gives
    // the question icon.
    QMessageBox box(icon == MsgIcon::Warning ? QMessageBox::Warning : QMessageBox::Question,
                    captionOr(caption, QStringLiteral("确认")), text, QMessageBox::NoButton,
                    parent);
    // Continue and Cancel have no standard QMessageBox pair, so they are added as custom buttons
    // and the result is read from clickedButton; Escape or closing the box yields Cancel.
    if (buttons == MsgButtons::ContinueCancel) {
        QPushButton* goOn = box.addButton(QStringLiteral("继续"), QMessageBox::AcceptRole);
        QPushButton* stop = box.addButton(QStringLiteral("取消"), QMessageBox::RejectRole);
        box.setDefaultButton(defaultButton == MsgButton::Continue ? goOn : stop);
        box.setEscapeButton(stop);
        box.exec();
        return box.clickedButton() == goOn ? MsgButton::Continue : MsgButton::Cancel;
    }
    // Maps the enum to Qt's standard buttons; None and Continue have no standard counterpart and
    // map to NoButton.
    auto std = [](MsgButton b) {
        switch (b) {
        case MsgButton::Ok:
            return QMessageBox::Ok;
        case MsgButton::Cancel:
            return QMessageBox::Cancel;
        case MsgButton::Yes:
            return QMessageBox::Yes;
        case MsgButton::No:
            return QMessageBox::No;
        case MsgButton::None:
        case MsgButton::Continue:
            break;
        }
        return QMessageBox::NoButton;
    };
    // YesNo, and any value not listed here, gets Yes and No.
    if (buttons == MsgButtons::Ok)
        box.setStandardButtons(QMessageBox::Ok);
    else if (buttons == MsgButtons::OkCancel)
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
    else if (buttons == MsgButtons::YesNoCancel)
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    else
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
    // With None, QMessageBox makes its own choice of default button.
    if (defaultButton != MsgButton::None)
        box.setDefaultButton(std(defaultButton));
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MsgButton::Ok;
    case QMessageBox::Yes:
        return MsgButton::Yes;
    case QMessageBox::No:
        return MsgButton::No;
    case QMessageBox::Cancel:
        return MsgButton::Cancel;
    default:
        // A result that matches no button becomes the refusal of the set: No for YesNo, Cancel
        // otherwise.
        return buttons == MsgButtons::YesNo ? MsgButton::No : MsgButton::Cancel;
    }
}

QString Platform::openFileName(QWidget* parent, const QString& title, const QString& dir,
                               const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, dir, filter);
}

QString Platform::saveFileName(QWidget* parent, const QString& title, const QString& dir,
                               const QString& filter, const QString& defaultSuffix) {
    QFileDialog dialog(parent, title, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(defaultSuffix);
    // The program asks its own overwrite question where its Parts want one.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    // A cancelled dialog, or one with no selection, returns an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

bool Platform::openUrl(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

QString openAddressFailedText(const QUrl& url) {
    // Picks the message by address kind: a local file shows its native path, a mailto address
    // shows the address, and anything else shows the full URL.
    if (url.isLocalFile())
        return QStringLiteral("文件已保存在“%1”，但系统中没有可以打开它的程序。\n"
                              "请安装能打开这种文件的程序（例如电子表格软件），再手动打开它。")
            .arg(QDir::toNativeSeparators(url.toLocalFile()));
    if (url.scheme() == QLatin1String("mailto"))
        return QStringLiteral("无法打开邮件程序：系统中没有设置默认的邮件程序。\n"
                              "请用您的邮箱给 %1 写信。")
            .arg(url.path());
    return QStringLiteral("无法打开网址：系统中没有设置默认的网页浏览器。\n"
                          "请安装或设置默认浏览器，或把下面的网址复制到浏览器中打开：\n%1")
        .arg(url.toString());
}

bool openAddress(QWidget* parent, const QUrl& url) {
    // Goes through platform(), so a replaced Platform's openUrl is used; on failure the user gets
    // the matching message.
    if (platform().openUrl(url))
        return true;
    platform().warning(parent, openAddressFailedText(url));
    return false;
}

bool Platform::copyFile(QWidget* parent, const QString& src, const QString& dst,
                        QString* errorText) {
    // errorText may be null. When it is given, it receives the reason, or an empty string if the
    // user declined to replace the file.
    auto fail = [&](const QString& why) {
        if (errorText)
            *errorText = why;
        return false;
    };
    QFile in(src);
    if (!in.open(QIODevice::ReadOnly))
        return fail(QStringLiteral("无法读取文件：%1").arg(src));
    // An existing destination is replaced only after the user answers Yes; the question defaults
    // to No.
    if (QFileInfo::exists(dst) &&
        question(
            parent, QStringLiteral("文件“%1”已存在，是否替换？").arg(QDir::toNativeSeparators(dst)),
            QStringLiteral("确认替换文件"), MsgButtons::YesNo, MsgButton::No) != MsgButton::Yes)
        return fail(QString());
    // QSaveFile writes to a temporary file and replaces dst only on commit, so each early return
    // leaves an existing dst as it was.
    QSaveFile out(dst);
    if (!out.open(QIODevice::WriteOnly))
        return fail(QStringLiteral("无法写入文件：%1").arg(dst));
    // The 64 KiB buffer is on the stack. read returns -1 on error and 0 at end of file, so a 150
    // KiB file takes reads of 65536, 65536 and 22528 bytes, then one that returns 0.
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return fail(QStringLiteral("读取文件出错：%1").arg(src));
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            return fail(QStringLiteral("写入文件出错：%1").arg(dst));
    }
    // QSaveFile::commit() ignores a failure of its own last flush (a full
    // disk) and would put a truncated copy in place; flush first.
    if (!out.flush() || !out.commit())
        return fail(QStringLiteral("写入文件出错：%1").arg(dst));
    return true;
}

bool paintPagesOn(QPrinter& printer, const PageSource& pages) {
    // Positions are measured from the paper's edge on every printer.
    printer.setFullPage(true);
    if (!pages.title.isEmpty())
        printer.setDocName(pages.title);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    // Resolution is in dots per inch and an inch is 25.4 mm. At 1200 dpi this gives about 47.24
    // dots per mm, so a paintPage coordinate of 10 lands about 472 dots from the paper's edge.
    const qreal dotsPerMm = printer.resolution() / 25.4;
    // A pageCount of zero begins and ends the painter without painting anything.
    for (int i = 0; i < pages.pageCount; ++i) {
        // Every page after the first starts a new sheet; calling newPage before the first page
        // would leave a blank page.
        if (i > 0)
            printer.newPage();
        // save and restore undo the scale and anything paintPage changes, so each page starts from
        // the same painter state.
        painter.save();
        painter.scale(dotsPerMm, dotsPerMm);
        if (pages.paintPage)
            pages.paintPage(painter, i);
        painter.restore();
    }
    // The result of end tells whether the output was finished.
    return painter.end();
}

bool renderPagesToPdf(const PageSource& pages, const QString& pdfPath) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdfPath);
    // An invalid layout keeps the printer's default page layout.
    if (pages.layout.isValid())
        printer.setPageLayout(pages.layout);
    return paintPagesOn(printer, pages);
}

void Platform::preview(QWidget* parent, const PageSource& pages) {
    PreviewDialog dialog(pages, parent);
    dialog.exec();
}

bool Platform::print(QPrinter& printer, const PageSource& pages) {
    return paintPagesOn(printer, pages);
}

bool Platform::printDialog(QWidget* parent, QPrinter& printer, int minPage, int maxPage) {
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle(QStringLiteral("打印设置"));
    // Limits the page range the user can enter.
    dialog.setMinMax(minPage, maxPage);
    // True only when the user accepts; the chosen settings are then held in printer.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace tolvi
