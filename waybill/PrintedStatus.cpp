/*
 * Sets column g of table data to the printed mark for each rowid in one transaction and sums the
 * counts execBound returns; an empty list returns 0 before any transaction opens.
 */
#include "waybill/PrintedStatus.h"

#include "data/db/Connection.h"
#include "data/db/Transaction.h"

#include <QVariant>

namespace tolvi {

int markPrinted(db::Connection& connection, const QList<qint64>& rowids) {
    if (rowids.isEmpty())
        return 0;
    db::Transaction transaction(connection);
    int changed = 0;
    for (qint64 id : rowids)
        changed += connection.execBound(QStringLiteral("UPDATE data SET g=? WHERE rowid=?"),
                                        {QStringLiteral("已打印"), id});
    transaction.commit();
    return changed;
}

} // namespace tolvi
