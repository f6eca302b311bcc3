#include "grid/XlsxSheetWriter.h"

#include <QFile>
#include <cmath>
#include <xlsxwriter.h>

namespace tolvi::grid {

XlsxSheetWriter::XlsxSheetWriter(const QString& path) {
    lxw_workbook_options options{};
    options.constant_memory = 1;
    workbook_ = workbook_new_opt(QFile::encodeName(path).constData(), &options);
    if (workbook_)
        sheet_ = workbook_add_worksheet(workbook_, nullptr);
    ok_ = sheet_ != nullptr;
}

XlsxSheetWriter::~XlsxSheetWriter() {
    if (workbook_)
        lxw_workbook_free(workbook_); // never closed: nothing is written
}

void XlsxSheetWriter::text(int row, int column, const QString& value) {
    if (!ok_)
        return;
    QString cut = value;
    if (cut.size() > kXlsxMaxText) {
        cut.truncate(kXlsxMaxText);
        if (cut.back().isHighSurrogate())
            cut.chop(1);
    }
    const QByteArray utf8 = cut.toUtf8();
    if (worksheet_write_string(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                               utf8.constData(), nullptr) != LXW_NO_ERROR)
        ok_ = false;
}

void XlsxSheetWriter::number(int row, int column, double value) {
    if (!ok_)
        return;
    // A sheet has no infinite or not-a-number cell; show what was stored.
    if (!std::isfinite(value)) {
        text(row, column, QString::number(value));
        return;
    }
    if (worksheet_write_number(sheet_, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                               value, nullptr) != LXW_NO_ERROR)
        ok_ = false;
}

void XlsxSheetWriter::integer(int row, int column, qint64 value) {
    number(row, column, static_cast<double>(value));
}

void XlsxSheetWriter::blank(int, int) {
    // An empty cell is simply not written.
}

bool XlsxSheetWriter::close() {
    if (!workbook_)
        return false;
    lxw_workbook* workbook = workbook_;
    workbook_ = nullptr;
    if (!ok_) {
        lxw_workbook_free(workbook);
        return false;
    }
    ok_ = workbook_close(workbook) == LXW_NO_ERROR; // frees the workbook either way
    return ok_;
}

} // namespace tolvi::grid
