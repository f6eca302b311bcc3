#pragma once
// Writes a sheet as an .xlsx workbook (a zip of SpreadsheetML parts, through
// QuaZip), for lists longer than an .xls sheet holds. Rows must come in order:
// the sheet is streamed into the zip row by row, not kept in memory.

#include "grid/CellSink.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QFile;
class QuaZip;
class QuaZipFile;

namespace tolvi::grid {

// The longest text an .xlsx cell takes, in characters.
constexpr int kXlsxMaxText = 32767;

class XlsxSheetWriter : public CellSink {
public:
    // The workbook is complete at path once close() succeeds.
    explicit XlsxSheetWriter(const QString& path);
    ~XlsxSheetWriter() override;
    XlsxSheetWriter(const XlsxSheetWriter&) = delete;
    XlsxSheetWriter& operator=(const XlsxSheetWriter&) = delete;

    // An over-long text is cut at a whole character; characters XML cannot
    // hold are left out.
    void text(int row, int column, const QString& value) override;
    void number(int row, int column, double value) override;
    void integer(int row, int column, qint64 value) override;
    void blank(int row, int column) override;
    bool ok() const override { return ok_; }

    // Finishes the file; false when a cell or the file could not be written.
    bool close();

private:
    void beginCell(int row, int column);
    void writePart(const QString& name, const QByteArray& bytes);
    void flush();

    QString path_;
    std::unique_ptr<QFile> file_;
    std::unique_ptr<QuaZip> zip_;
    std::unique_ptr<QuaZipFile> sheet_;
    QByteArray pending_; // sheet XML not yet handed to the zip
    int row_ = -1;       // the open <row>, -1 before the first
    int column_ = -1;    // the last cell written in it
    bool ok_ = false;
};

} // namespace tolvi::grid
