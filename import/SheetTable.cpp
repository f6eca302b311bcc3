#include "import/SheetTable.h"

#include "import/CsvTable.h"

#include <algorithm>

namespace tolvi {

void SheetCells::set(qint64 row, int column, const QVariant& value) {
    if (column < 0)
        return;
    columns_ = std::max(columns_, column + 1);
    Row* target = nullptr;
    if (!rows_.empty() && rows_.back().number == row) {
        target = &rows_.back();
    } else if (const auto it = index_.constFind(row); it != index_.constEnd()) {
        target = &rows_[*it];
    } else {
        ordered_ = ordered_ && (rows_.empty() || rows_.back().number < row);
        index_.insert(row, rows_.size());
        rows_.push_back({row, {}});
        target = &rows_.back();
        // Rows are mostly as wide as the widest so far.
        target->cells.reserve(columns_);
    }
    if (target->cells.size() <= column)
        target->cells.resize(column + 1);
    target->cells[column] = value;
}

QVariant SheetCells::value(qint64 row, int column) const {
    const auto it = index_.constFind(row);
    if (it == index_.constEnd() || column < 0)
        return {};
    return rows_[*it].cells.value(column);
}

db::ExternalTable tableFromCells(SheetCells cells, const db::ColumnFilter& wanted) {
    db::ExternalTable table;
    const int columns = cells.columns_;
    if (columns == 0)
        return table;
    std::vector<SheetCells::Row>& rows = cells.rows_;
    if (!cells.ordered_)
        std::sort(rows.begin(), rows.end(), [](const SheetCells::Row& a, const SheetCells::Row& b) {
            return a.number < b.number;
        });
    const auto titles = std::find_if(rows.begin(), rows.end(),
                                     [](const SheetCells::Row& r) { return r.number == 1; });
    for (int c = 0; c < columns; ++c) {
        QString title;
        if (titles != rows.end() && c < titles->cells.size()) {
            const QVariant& v = titles->cells.at(c);
            title = v.typeId() == QMetaType::QString ? unwrapShopCell(v.toString()) : v.toString();
        }
        table.columns.append(title);
    }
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
    for (SheetCells::Row& row : rows) {
        if (row.number == 1)
            continue;
        // The row's own list becomes the table's row, cleared where nothing is read.
        QList<QVariant>& values = row.cells;
        values.resize(columns);
        bool any = false;
        for (int c = 0; c < columns; ++c) {
            QVariant& value = values[c];
            if (value.isNull())
                continue;
            if (value.typeId() == QMetaType::QString) {
                const QString text = value.toString();
                if (text.isEmpty()) {
                    value = QVariant();
                    continue;
                }
                any = true;
                value = read[size_t(c)] ? QVariant(unwrapShopCell(text)) : QVariant();
                continue;
            }
            // A row counts as empty only if every cell is, read or not.
            any = true;
            if (!read[size_t(c)])
                value = QVariant();
        }
        if (!any)
            continue;
        table.rows.push_back(std::move(values));
        table.rowNumbers.push_back(row.number);
    }
    return table;
}

} // namespace tolvi
