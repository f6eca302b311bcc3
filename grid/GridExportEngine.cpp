/*
 * Exports the dataset behind a DataGrid to an .xls or .xlsx file. exportToFile gathers the grid's
 * columns, field kinds and title fields into a SheetSource. It offers .xlsx when the rows exceed
 * what an .xls sheet holds, and asks before overwriting a file. Both formats are written to a
 * temporary file beside the target, which replaces the target only on success. A failure is shown
 * in a message and leaves any existing file as it was; a success opens the new file.
 */
#include "grid/GridExportEngine.h"

#include "grid/DataGrid.h"
#include "grid/ExportProgress.h"
#include "grid/GridSheet.h"
#include "grid/XlsxSheetWriter.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QUrl>
#include <cstdio>
#include <memory>

namespace tolvi::grid {
namespace {

// Restores the cursor on every way out of exportToFile, including an exception.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

bool isXlsx(const QString& fileName) {
    return fileName.endsWith(QLatin1String(".xlsx"), Qt::CaseInsensitive);
}

// "a.xls" becomes "a.xlsx" and "A.XLS" becomes "A.XLSx"; any other name gains ".xlsx", so "a.csv"
// becomes "a.csv.xlsx".
QString asXlsx(const QString& fileName) {
    if (fileName.endsWith(QLatin1String(".xls"), Qt::CaseInsensitive))
        return fileName + QLatin1Char('x');
    return fileName + QStringLiteral(".xlsx");
}

enum class Failure { None, Open, Write };

// Only Open gets the cannot-create text; any other value gets the write-error text.
QString failureText(Failure failure, const QString& fileName) {
    const QString shown = QDir::toNativeSeparators(fileName);
    if (failure == Failure::Open)
        return QStringLiteral("导出失败：无法创建文件“") + shown +
               QStringLiteral("”。\n请检查文件夹是否存在、是否允许写入，或另选一个位置保存。");
    return QStringLiteral("导出失败：写入文件“") + shown +
           QStringLiteral("”时出错，磁盘可能已满。\n文件没有保存，原有的同名文件保持不变。");
}

// The .xls stream, written beside the file and renamed into place.
Failure writeXls(const QString& fileName, const SheetSource& source,
                 const std::function<void(int)>& progress) {
    // QSaveFile writes to a temporary file and only commit puts it in place, so cancelWriting, or
    // a return without commit, leaves the target untouched.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return Failure::Open;
    if (!writeGridSheet(&file, source, progress)) {
        file.cancelWriting();
        return Failure::Write;
    }
    // commit() ignores a failure of the last flush (a full disk) and would
    // keep a truncated sheet; flush first. Uncommitted, the temporary file goes.
    return file.flush() && file.commit() ? Failure::None : Failure::Write;
}

// The .xlsx workbook, likewise written under a temporary name beside it.
Failure writeXlsx(const QString& fileName, const SheetSource& source,
                  const std::function<void(int)>& progress) {
    const QFileInfo target(fileName);
    // A directory cannot be replaced by a file, so it counts as a failure to create.
    if (target.isDir())
        return Failure::Open;
    // A free name beside the file; the library creates it anew, with the
    // permissions of a new file rather than a temporary file's owner-only ones.
    QString tempName;
    {
        QTemporaryFile reserve(target.absoluteFilePath() + QStringLiteral(".XXXXXX"));
        if (!reserve.open())
            return Failure::Open;
        tempName = reserve.fileName();
    }
    XlsxSheetWriter writer(tempName);
    writeGridCells(writer, source, progress);
    // The rename is tried only after close succeeds. If either step fails, the temporary file is
    // removed and the target stays as it was.
    const bool written = writer.close() &&
                         std::rename(QFile::encodeName(tempName).constData(),
                                     QFile::encodeName(target.absoluteFilePath()).constData()) == 0;
    if (!written) {
        QFile::remove(tempName);
        return Failure::Write;
    }
    return Failure::None;
}

} // namespace

bool GridExportEngine::exportToFile(const QString& fileName, QWidget* parent) {
    db::Dataset* ds = grid_ ? grid_->dataset() : nullptr;
    // With no dataset, a closed or empty one, or a blank file name, the export returns false
    // without any message.
    if (!ds || !ds->isOpen() || ds->recordCount() == 0 || fileName.trimmed().isEmpty())
        return false;
    QString target = fileName;
    try {
        SheetSource source;
        source.columns = grid_->columns();
        source.dataset = ds;
        // Kinds are keyed by lowercased field name, the same way fieldKind looks them up.
        for (const QString& name : ds->fieldNames())
            source.fieldKinds.insert(name.toLower(), grid_->fieldKind(name));
        source.title = title_;
        source.operatorName = operatorName_;
        source.beginDate = beginDate_;
        source.endDate = endDate_;
        source.now = QDateTime::currentDateTime();

        WaitCursor wait;
        bool xlsx = isXlsx(target);
        // Yes is the default button; on Yes the target becomes the asXlsx name.
        if (!xlsx && !fitsXlsSheet(source)) {
            const MsgButton answer = platform().question(
                parent,
                QStringLiteral("清单共有 %1 条记录，超过了 .xls 文件每张表最多 %2 行的限制，"
                               "无法导出为 .xls 文件。\n是否改为导出 .xlsx 文件（")
                        .arg(ds->recordCount())
                        .arg(kXlsMaxRows) +
                    QDir::toNativeSeparators(asXlsx(target)) +
                    QStringLiteral("）？Excel 2007 及以后的版本、WPS 和 LibreOffice 都能打开。"),
                QStringLiteral("提示"), MsgButtons::YesNo, MsgButton::Yes);
            if (answer != MsgButton::Yes)
                return false;
            target = asXlsx(target);
            xlsx = true;
        }
        // The check comes after any switch to .xlsx, so it asks about the file that will actually
        // be written; No is the default.
        if (QFileInfo::exists(target)) {
            const MsgButton answer = platform().question(
                parent, QStringLiteral("已存在文件（") + target + QStringLiteral("），是否覆盖？"),
                QStringLiteral("提示"), MsgButtons::YesNo, MsgButton::No);
            if (answer != MsgButton::Yes)
                return false;
        }

        std::unique_ptr<ExportProgress> progress;
        if (showProgress_) {
            progress = std::make_unique<ExportProgress>(ds->recordCount(), parent);
            progress->show();
        }
        // Records are read by index, so the dataset's cursor never moves.
        const auto step = [&](int n) {
            if (progress)
                progress->setValue(n);
        };
        const Failure failure =
            xlsx ? writeXlsx(target, source, step) : writeXls(target, source, step);
        // The progress window closes before any message or the opened file appears.
        progress.reset();
        if (failure != Failure::None) {
            platform().warning(parent, failureText(failure, target), QStringLiteral("提示"));
            return false;
        }
        openAddress(parent, QUrl::fromLocalFile(QFileInfo(target).absoluteFilePath()));
        return true;
    } catch (...) {
        platform().warning(parent, failureText(Failure::Write, target), QStringLiteral("提示"));
        return false;
    }
}

} // namespace tolvi::grid
