#pragma once
// Reads the file named in "[excel 8.0;database=PATH].[SHEET$]" for the
// database layer: an Excel 97-2003 workbook or the shop's CSV report.

#include "data/db/Connection.h"

#include <QString>

namespace tolvi {

// An .xls or .xlsx workbook (recognised by its content) gives the named sheet; a text
// file gives its CSV table whatever sheet is named, since a CSV has only one.
// Throws DbError for a missing file, an unknown format or a missing sheet.
db::ExternalTable loadOrderSheet(const QString& path, const QString& sheet,
                                 const db::ColumnFilter& wanted = {});

// While it lives, loadOrderSheet gives this table for path and sheet instead
// of reading the file again: the import window checks the rows it has read
// and its statement then stores exactly those.
class PreloadedSheet {
public:
    PreloadedSheet(const QString& path, const QString& sheet, const db::ExternalTable& table);
    ~PreloadedSheet();
    PreloadedSheet(const PreloadedSheet&) = delete;
    PreloadedSheet& operator=(const PreloadedSheet&) = delete;
};

// How loadOrderSheet reads an .xls: in the reader process, or in this one for
// the fuzz target, which needs to see the reading's coverage and faults.
enum class XlsReading { InReaderProcess, InThisProcess };

// Registers loadOrderSheet with the database layer; harmless to repeat.
void installWorkbookLoader(XlsReading xls = XlsReading::InReaderProcess);

} // namespace tolvi
