#pragma once
// The checks a database file must pass before it may become data.mdb.

#include <QString>

namespace tolvi {

namespace db {
class Connection;
}

// Why the open database lacks a table or column of this program, or its
// super administrator; empty when it has them all.
QString schemaProblem(db::Connection& connection);

// Why the file at path may not replace data.mdb: it does not open with this
// program's key, fails SQLite's integrity check or fails schemaProblem.
// Empty for a sound database of this program.
QString restoreSourceProblem(const QString& path);

} // namespace tolvi
