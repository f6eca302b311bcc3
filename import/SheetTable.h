#pragma once
// A sheet's cells, as the workbook readers collect them, turned into the
// table the database layer reads.

#include "data/db/Connection.h"

#include <QVariant>
#include <map>

namespace tolvi {

// Cells by row number (1 = the title row) and column (0-based).
using SheetCells = std::map<qint64, std::map<int, QVariant>>;

// Row 1 as titles, every other row with a value as a row (its number kept);
// text loses the shop's wrappers (="…", '…); cells of columns that wanted
// rejects stay empty.
db::ExternalTable tableFromCells(const SheetCells& cells, const db::ColumnFilter& wanted);

} // namespace tolvi
