#include "import/SheetTable.h"

#include "import/CsvTable.h"

namespace tolvi {

db::ExternalTable tableFromCells(const SheetCells& cells, const db::ColumnFilter& wanted) {
    db::ExternalTable table;
    int columns = 0;
    for (const auto& [r, row] : cells)
        if (!row.empty())
            columns = std::max(columns, row.rbegin()->first + 1);
    if (columns == 0)
        return table;
    const auto titles = cells.find(1);
    for (int c = 0; c < columns; ++c) {
        QString title;
        if (titles != cells.end())
            if (const auto it = titles->second.find(c); it != titles->second.end())
                title = it->second.typeId() == QMetaType::QString
                            ? unwrapShopCell(it->second.toString())
                            : it->second.toString();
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
    for (const auto& [r, rowCells] : cells) {
        if (r == 1)
            continue;
        QList<QVariant> values(columns);
        bool any = false;
        for (const auto& [c, value] : rowCells) {
            if (value.isNull() || c < 0 || c >= columns)
                continue;
            if (value.typeId() == QMetaType::QString) {
                const QString text = value.toString();
                if (text.isEmpty())
                    continue;
                any = true;
                if (read[size_t(c)])
                    values[c] = unwrapShopCell(text);
                continue;
            }
            // A row counts as empty only if every cell is, read or not.
            any = true;
            if (read[size_t(c)])
                values[c] = value;
        }
        if (!any)
            continue;
        table.rows.push_back(std::move(values));
        table.rowNumbers.push_back(r);
    }
    return table;
}

} // namespace tolvi
