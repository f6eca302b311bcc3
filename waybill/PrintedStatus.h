#pragma once
// Marking records of `data` as printed ("已打印"), all in one transaction;
// free of widgets, so the question around it stays in MarkPrinted.

#include <QList>

namespace tolvi::db {
class Connection;
}

namespace tolvi {

// Sets g = "已打印" on exactly the records of these rowids; returns how many
// were changed (a rowid without a record changes nothing). Throws DbError,
// and then no record is changed.
int markPrinted(db::Connection& connection, const QList<qint64>& rowids);

} // namespace tolvi
