#pragma once
// The cached results of formula cells in an Excel 97-2003 workbook, which
// FreeXL leaves out. Spreadsheet programs save the shop's ="3581…" order
// numbers as formulas whose last result (a STRING record) is the text.

#include "import/SheetTable.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace tolvi {

// The "Workbook" (or older "Book") stream of an OLE2 compound file; empty
// when the file has none or its structure does not hold together.
QByteArray workbookStream(const QByteArray& file);

// Key of a cell in FormulaResults.
inline quint32 cellKey(quint16 row, quint16 column) {
    return (quint32(row) << 16) | column;
}

// Formula cells of the named sheet (compared without regard to case) by
// cellKey: text as a string, numbers as integers when whole, booleans as 1
// and 0, numbers in a date format as "yyyy-mm-dd[ hh:mm:ss]"; an error or an
// empty result is a null value. Empty when the sheet is not found.
QHash<quint32, QVariant> readFormulaResults(const QByteArray& stream, const QString& sheet);

struct BiffSheet {
    bool readable = false;  // the stream holds BIFF8 workbook globals
    QStringList sheetNames; // every worksheet's name
    bool found = false;     // the named sheet is among them
    SheetCells cells;       // its cells (rows from 1), values as above
};

// Every cell of the named sheet: shared and inline texts, numbers (RK, MULRK,
// NUMBER), booleans, formula results. FreeXL gives up on some workbooks that
// spreadsheet programs write (long texts across CONTINUE records), so the
// sheet is read here first.
BiffSheet readBiffSheet(const QByteArray& stream, const QString& sheet);

} // namespace tolvi
