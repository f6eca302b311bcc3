#pragma once
// Writes a sheet as an .xlsx workbook through libxlsxwriter, for lists longer
// than an .xls sheet holds. Rows must come in order: the sheet is kept on disk
// row by row, not in memory.

#include "grid/CellSink.h"

struct lxw_workbook;
struct lxw_worksheet;

namespace tolvi::grid {

// The longest text an .xlsx cell takes, in characters.
constexpr int kXlsxMaxText = 32767;

class XlsxSheetWriter : public CellSink {
public:
    // The workbook is written to path by close().
    explicit XlsxSheetWriter(const QString& path);
    ~XlsxSheetWriter() override;
    XlsxSheetWriter(const XlsxSheetWriter&) = delete;
    XlsxSheetWriter& operator=(const XlsxSheetWriter&) = delete;

    // An over-long text is cut at a whole character.
    void text(int row, int column, const QString& value) override;
    void number(int row, int column, double value) override;
    void integer(int row, int column, qint64 value) override;
    void blank(int row, int column) override;
    bool ok() const override { return ok_; }

    // Writes the file; false when a cell or the file could not be written.
    bool close();

private:
    lxw_workbook* workbook_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    bool ok_ = false;
};

} // namespace tolvi::grid
