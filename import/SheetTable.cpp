/*
 * Collects a workbook's cells row by row, with a fast path for readers that write in order, and
 * turns them into an ExternalTable. set appends to the last row or the last cell when it can.
 * Otherwise it falls back to the hash index and a binary search. tableFromCells sorts the rows
 * only when set saw one out of order, takes row 1 as titles and keeps every other row that holds a
 * non-empty value.
 */
#include "import/SheetTable.h"

#include "import/CsvTable.h"

#include <algorithm>

namespace tolvi {

void SheetCells::set(qint64 row, int column, const QVariant& value) {
    // A negative column is ignored and does not widen the table.
    if (column < 0)
        return;
    columns_ = std::max(columns_, column + 1);
    Row* target = nullptr;
    if (!rows_.empty() && rows_.back().number == row) {
        target = &rows_.back();
    } else if (const auto it = index_.constFind(row); it != index_.constEnd()) {
        target = &rows_[*it];
    } else {
        // ordered_ stays true only while each new row number is higher than the last. A row that
        // was already seen reuses its place through index_, so it leaves the order flag alone.
        ordered_ = ordered_ && (rows_.empty() || rows_.back().number < row);
        const size_t hint = rows_.empty() ? 0 : rows_.back().cells.size();
        index_.insert(row, rows_.size());
        rows_.push_back({row, {}});
        target = &rows_.back();
        target->cells.reserve(hint); // rows are mostly alike
    }
    auto& cells = target->cells;
    // Cells that arrive left to right are appended. A cell left of the last one goes in by binary
    // search, which keeps the cells sorted by column and replaces a repeated column.
    if (cells.empty() || cells.back().first < column) {
        cells.emplace_back(column, value);
        return;
    }
    const auto at = std::lower_bound(cells.begin(), cells.end(), column,
                                     [](const auto& cell, int c) { return cell.first < c; });
    if (at != cells.end() && at->first == column)
        at->second = value;
    else
        cells.emplace(at, column, value);
}

QVariant SheetCells::value(qint64 row, int column) const {
    const auto it = index_.constFind(row);
    if (it == index_.constEnd())
        return {};
    for (const auto& [c, v] : rows_[*it].cells)
        if (c == column)
            return v;
    return {};
}

db::ExternalTable tableFromCells(SheetCells cells, const db::ColumnFilter& wanted) {
    db::ExternalTable table;
    const int columns = cells.columns_;
    if (columns == 0)
        return table;
    // cells is this function's own parameter, so its rows can be sorted in place.
    std::vector<SheetCells::Row>& rows = cells.rows_;
    if (!cells.ordered_)
        std::sort(rows.begin(), rows.end(), [](const SheetCells::Row& a, const SheetCells::Row& b) {
            return a.number < b.number;
        });
    // Titles come from the row numbered 1 wherever it sits; without such a row every title stays
    // empty.
    const auto titles = std::find_if(rows.begin(), rows.end(),
                                     [](const SheetCells::Row& r) { return r.number == 1; });
    table.columns.resize(columns);
    if (titles != rows.end())
        for (const auto& [c, v] : titles->cells)
            if (!v.isNull())
                table.columns[c] =
                    v.typeId() == QMetaType::QString ? unwrapShopCell(v.toString()) : v.toString();
    std::vector<bool> read(size_t(columns), true);
    if (wanted) {
        bool any = false;
        for (int c = 0; c < columns; ++c)
            any = (read[size_t(c)] = wanted(c, table.columns.at(c))) || any;
        if (!any)
            read.assign(size_t(columns), true);
    }
    table.rows.reserve(rows.size());
    table.rowNumbers.reserve(rows.size());
    for (const SheetCells::Row& row : rows) {
        if (row.number == 1)
            continue;
        QList<QVariant> values;
        bool any = false;
        for (const auto& [c, value] : row.cells) {
            if (value.isNull())
                continue;
            if (value.typeId() == QMetaType::QString) {
                const QString text = value.toString();
                if (text.isEmpty())
                    continue;
                any = true;
                // A row's values are sized to the full width only when its first non-empty cell
                // appears, so a row that stays empty allocates nothing.
                if (values.isEmpty())
                    values.resize(columns);
                if (read[size_t(c)])
                    values[c] = unwrapShopCell(text);
                continue;
            }
            // A row counts as empty only if every cell is, read or not.
            any = true;
            if (values.isEmpty())
                values.resize(columns);
            if (read[size_t(c)])
                values[c] = value;
        }
        // Rows with only null or empty-text cells are dropped, while the kept rows carry their own
        // sheet row numbers in rowNumbers.
        if (!any)
            continue;
        table.rows.push_back(std::move(values));
        table.rowNumbers.push_back(row.number);
    }
    return table;
}

} // namespace tolvi
