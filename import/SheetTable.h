#pragma once
// A sheet's cells, as the workbook readers collect them, turned into the
// table the database layer reads.

#include "data/db/Connection.h"

#include <QHash>
#include <QVariant>
#include <vector>

namespace tolvi {

// Cells by row number (1 = the title row) and column (0-based). Workbooks
// store their rows and cells in order, so each row is kept as a list of its
// cells as they come; rows out of order are put in order when the table is
// built. Only rows with a value become full-width rows, so that a sheet of
// far-flung empty cells stays small.
class SheetCells {
public:
    // A later value for the same cell replaces the earlier one; a null value
    // still widens the table to its column.
    void set(qint64 row, int column, const QVariant& value);
    // The value set for a cell; null when none.
    QVariant value(qint64 row, int column) const;
    // One more than the highest column set.
    int columnCount() const { return columns_; }

private:
    struct Row {
        qint64 number = 0;
        std::vector<std::pair<int, QVariant>> cells; // by column
    };
    std::vector<Row> rows_;
    QHash<qint64, size_t> index_; // row number to its place in rows_
    bool ordered_ = true;
    int columns_ = 0;

    friend db::ExternalTable tableFromCells(SheetCells cells, const db::ColumnFilter& wanted);
};

// Row 1 as titles, every other row with a value as a row (its number kept);
// text loses the shop's wrappers (="…", '…); cells of columns that wanted
// rejects stay empty.
db::ExternalTable tableFromCells(SheetCells cells, const db::ColumnFilter& wanted);

} // namespace tolvi
