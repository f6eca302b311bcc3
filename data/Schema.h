#pragma once

#include <QString>
#include <QStringList>

namespace tolvi {

// The database password of data.mdb.
inline const QString kDatabasePassword = QStringLiteral("qvzmtr.kox");
// Given to new operators and by a password reset; shown in the login hint.
inline const QString kInitialPassword = QStringLiteral("888");
inline const QString kSuperAdministrator = QStringLiteral("超级管理员");

// The connection string of the data module (data.mdb in the current directory).
QString mainConnectionString(const QString& dataSource = QStringLiteral("data.mdb"));

// Writes a new database: every table, the super administrator with the
// initial password, an empty post. Fails (DbError) when path exists.
void createNewDatabase(const QString& path);

// The tables of this program's database and each one's columns, in order.
QStringList schemaTables();
QStringList schemaColumns(const QString& table);

namespace db {
class Connection;
}
// The columns later versions appended to a table, oldest first; a file made
// before them lacks a tail of this list.
QStringList addedColumns(const QString& table);
// Appends the added columns a file lacks (an older data.mdb or a restored
// backup); nothing already stored changes.
void upgradeSchema(db::Connection& connection);

// The tables this program needs that the open file lacks.
QStringList missingTables(const db::Connection& connection);

} // namespace tolvi
