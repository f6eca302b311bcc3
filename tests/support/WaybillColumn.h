#pragma once
// Gives table data its waybill-number column ydh when the schema of the
// database at hand does not have it yet; harmless when it has.

#include "data/db/Connection.h"

namespace tolvi::test {

inline void ensureWaybillColumn(db::Connection& connection) {
    for (const auto& row :
         connection.selectBound(QStringLiteral("PRAGMA table_info(data)"), {}).rows)
        if (row.values.at(1).toString().compare(QLatin1String("ydh"), Qt::CaseInsensitive) == 0)
            return;
    connection.exec(QStringLiteral("ALTER TABLE data ADD COLUMN ydh TEXT"));
}

} // namespace tolvi::test
