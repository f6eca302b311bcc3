/*
 * Reads one sheet of an .xls file into an ExternalTable inside the current process.
 * readXlsSheetInProcess loads the file, extracts the workbook stream and tries the BIFF record
 * reader first. When that reader cannot read the stream or finds no sheet names, it checks the raw
 * bytes with freexlMayOpen and falls back to readWithFreeXl. The FreeXL path finds the sheet by
 * case-insensitive name and takes row 0 as titles. It fills the cells FreeXL leaves empty for
 * formulas from readFormulaResults, and keeps only rows holding some value, numbered as in the
 * sheet. Both paths refuse sheets wider than 256 columns.
 */
#include "import/XlsSheet.h"

#include "data/db/DbError.h"
#include "import/CsvTable.h"
#include "import/FreeXlGuard.h"
#include "import/XlsFormulas.h"

#include <QDir>
#include <QFile>
#include <cmath>
#include <freexl.h>

namespace tolvi {
namespace {

// Owns the FreeXL handle; the destructor closes it on every way out of readWithFreeXl, including
// each DbError thrown.
struct Workbook {
    const void* handle = nullptr;
    ~Workbook() {
        if (handle)
            freexl_close(handle);
    }
};

// Whole doubles below 9e18 in magnitude become integers, so 12345678901.0 arrives as 12345678901,
// while 1.5, infinities and NaN stay doubles. The bound lies under the qlonglong limit of about
// 9.22e18, so the cast cannot overflow.
QVariant cellValue(const FreeXL_CellValue& cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return QVariant(static_cast<qlonglong>(cell.value.int_value));
    case FREEXL_CELL_DOUBLE: {
        const double d = cell.value.double_value;
        if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e18)
            return QVariant(static_cast<qlonglong>(d));
        return QVariant(d);
    }
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    // Date and time cells come from FreeXL as text and take the same path as strings.
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME: {
        const QString text = QString::fromUtf8(cell.value.text_value);
        // Empty text reads as null, the same as an empty cell.
        if (text.isEmpty())
            return QVariant();
        // A report pasted into the sheet as text keeps the shop's wrappers.
        return QVariant(unwrapShopCell(text));
    }
    default:
        return QVariant();
    }
}

// Whether a cell holds anything, without converting it.
bool hasValue(const FreeXL_CellValue& cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
    case FREEXL_CELL_DOUBLE:
        return true;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        // Text counts only when the pointer is set and the text is not empty, matching cellValue's
        // rule for empty text.
        return cell.value.text_value && *cell.value.text_value;
    default:
        return false;
    }
}

// IV, the last column of an Excel 97-2003 sheet. A cell further right is
// damage, and thousands of columns would make the statement's column
// matching take minutes.
constexpr int kMaxColumns = 256;

db::DbError tooWide(const QString& shown, const QString& sheet) {
    return db::DbError(QStringLiteral("无法读取Excel文件“%1”：工作表“%2”超过%3列，文件已损坏。")
                           .arg(shown, sheet)
                           .arg(kMaxColumns));
}

// With no names at all, the message says the file has no sheets; otherwise it lists the sheets
// found and names the sheet to rename one to.
QString missingSheetMessage(const QString& shown, const QString& sheet, const QStringList& names) {
    QString text = QStringLiteral("Excel文件“%1”中没有名为“%2”的工作表").arg(shown, sheet);
    if (names.isEmpty())
        return text + QStringLiteral("，文件中没有工作表。");
    return text + QStringLiteral("，文件中的工作表是：%1。请把订单所在的工作表重命名为%2。")
                      .arg(names.join(QStringLiteral("、")), sheet);
}

db::ExternalTable readWithFreeXl(const QString& path, const QString& shown,
                                 const QByteArray& stream, const QString& sheet,
                                 const db::ColumnFilter& wanted) {
    Workbook book;
    // FreeXL opens by path, so the path is passed in the local 8-bit encoding that
    // QFile::encodeName gives.
    if (freexl_open(QFile::encodeName(path).constData(), &book.handle) != FREEXL_OK)
        throw db::DbError(QStringLiteral("无法读取Excel文件“%1”。").arg(shown));
    unsigned int sheets = 0;
    freexl_get_info(book.handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    int found = -1;
    QStringList names;
    // Stops at the first case-insensitive match, so names holds only the sheets up to that one; a
    // sheet whose name FreeXL cannot give is skipped and left out of the list.
    for (unsigned int i = 0; i < sheets && found < 0; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(book.handle, static_cast<unsigned short>(i), &name) !=
                FREEXL_OK ||
            !name)
            continue;
        names.append(QString::fromUtf8(name));
        if (names.last().compare(sheet, Qt::CaseInsensitive) == 0)
            found = static_cast<int>(i);
    }
    if (found < 0)
        throw db::DbError(missingSheetMessage(shown, sheet, names));
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_select_active_worksheet(book.handle, static_cast<unsigned short>(found)) !=
            FREEXL_OK ||
        freexl_worksheet_dimensions(book.handle, &rows, &columns) != FREEXL_OK)
        throw db::DbError(QStringLiteral("无法读取Excel文件“%1”的工作表“%2”。").arg(shown, sheet));
    // FreeXL reports columns as an unsigned short, so even a damaged header gives at most 65535,
    // which is checked against 256 here.
    if (columns > kMaxColumns)
        throw tooWide(shown, sheet);

    // FreeXL gives formula cells as empty; their last results are read here.
    const QHash<quint32, QVariant> formulas = readFormulaResults(stream, sheet);
    db::ExternalTable table;
    // Any cell FreeXL cannot return aborts the whole read rather than leaving a gap.
    const auto cellAt = [&](unsigned int r, unsigned short c) {
        FreeXL_CellValue cell;
        if (freexl_get_cell_value(book.handle, r, c, &cell) != FREEXL_OK)
            throw db::DbError(QStringLiteral("无法读取Excel文件“%1”的单元格。").arg(shown));
        return cell;
    };
    // A formula's result where FreeXL has nothing.
    const auto formulaAt = [&](unsigned int r, unsigned short c) -> const QVariant* {
        if (formulas.isEmpty() || r > 0xFFFF)
            return nullptr;
        const auto it = formulas.constFind(cellKey(quint16(r), c));
        return it == formulas.constEnd() ? nullptr : &it.value();
    };
    // No rows means no title row either: an empty table without columns.
    if (rows == 0)
        return table;
    for (unsigned short c = 0; c < columns; ++c) {
        const FreeXL_CellValue cell = cellAt(0, c);
        // A title comes from the formula's result only when FreeXL has nothing in that cell.
        const QVariant* formula = hasValue(cell) ? nullptr : formulaAt(0, c);
        table.columns.append(formula ? formula->toString() : cellValue(cell).toString());
    }
    // read[c] says whether column c's values are kept. When the filter rejects every column, all
    // columns are read instead of giving rows that are all empty.
    std::vector<bool> read(columns, true);
    if (wanted) {
        bool any = false;
        for (unsigned short c = 0; c < columns; ++c)
            any = (read[c] = wanted(c, table.columns.at(c))) || any;
        if (!any)
            read.assign(columns, true);
    }
    // Row 0 holds the titles, so data begins at r = 1.
    for (unsigned int r = 1; r < rows; ++r) {
        QList<QVariant> values(columns);
        bool any = false;
        for (unsigned short c = 0; c < columns; ++c) {
            const FreeXL_CellValue cell = cellAt(r, c);
            if (!hasValue(cell)) {
                const QVariant* formula = formulaAt(r, c);
                // A null formula result counts as empty, like an empty cell.
                if (!formula || formula->isNull())
                    continue;
                any = true;
                if (read[c])
                    values[c] = formula->typeId() == QMetaType::QString
                                    ? QVariant(unwrapShopCell(formula->toString()))
                                    : *formula;
                continue;
            }
            // A row counts as empty only if every cell is, read or not.
            any = true;
            if (read[c])
                values[c] = cellValue(cell);
        }
        if (any) {
            table.rows.push_back(std::move(values));
            // Numbers follow Excel from 1: FreeXL row r = 1, the first data row, is sheet row 2,
            // and skipped empty rows leave gaps in the numbering.
            table.rowNumbers.push_back(qint64(r) + 1);
        }
    }
    return table;
}

} // namespace

db::ExternalTable readXlsSheetInProcess(const QString& path, const QString& sheet,
                                        const db::ColumnFilter& wanted) {
    const QString shown = QDir::toNativeSeparators(path);
    QByteArray bytes;
    {
        QFile file(path);
        // A file that cannot be opened raises no error of its own here; it goes on with empty
        // bytes, and the checks below reject it.
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
    }
    const QByteArray stream = workbookStream(bytes);
    // The workbook's own records first; FreeXL for what they do not cover
    // (older BIFF versions, a structure read differently).
    if (BiffSheet own = readBiffSheet(stream, sheet); own.readable && !own.sheetNames.isEmpty()) {
        if (!own.found)
            throw db::DbError(missingSheetMessage(shown, sheet, own.sheetNames));
        if (own.cells.columnCount() > kMaxColumns)
            throw tooWide(shown, sheet);
        return tableFromCells(std::move(own.cells), wanted);
    }
    // The raw bytes are checked before FreeXL sees the file; a failed check becomes a
    // damaged-directory error without FreeXL opening it.
    if (!freexlMayOpen(bytes))
        throw db::DbError(QStringLiteral("无法读取Excel文件“%1”：文件的目录已损坏。").arg(shown));
    return readWithFreeXl(path, shown, stream, sheet, wanted);
}

} // namespace tolvi
