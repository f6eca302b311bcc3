/*
 * Describes the program's database layout and makes files match it. schemaColumns gives each
 * table's column list. createTable turns that list into a CREATE TABLE statement through
 * columnDefinition. upgradeSchema also uses columnDefinition to append the columns from
 * addedColumns that an older file lacks. createNewDatabase writes all five tables and the first
 * user inside one transaction, and it deletes a file it made itself if any step throws.
 */
#include "data/Schema.h"

#include "data/db/Connection.h"
#include "data/db/Transaction.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace tolvi {
namespace {

// Declares a REAL column whose CHECK accepts NULL, a stored number, or trimmed text that has at
// least one digit and only digits, dots, e, E, plus and minus. So '12.5' passes, while 'abc' or ''
// fails with a constraint error.
QString numberColumn(const QString& name) {
    // Jet refuses text in a number column; so does this check.
    // The check sees the value before REAL affinity converts numeric text.
    return QStringLiteral("\"%1\" REAL CHECK (\"%1\" IS NULL OR typeof(\"%1\") IN "
                          "('real','integer') OR (trim(\"%1\") GLOB '*[0-9]*' AND NOT "
                          "trim(\"%1\") GLOB '*[^0-9.eE+-]*'))")
        .arg(name);
}

// A column's definition in a new database, from its name.
QString columnDefinition(const QString& name) {
    // Only data1 lists ID, so it is the only table built here with an autoincrement key. The
    // comparison is case-sensitive, so rz's lowercase id would not match.
    if (name == QLatin1String("ID"))
        return QStringLiteral("ID INTEGER PRIMARY KEY AUTOINCREMENT");
    // a5 and the single-digit names 1 to 9 become number columns. Every other name, including the
    // letters, day1 to day6 and ydh, is stored as TEXT.
    if (name == QLatin1String("a5") || (name.size() == 1 && name.at(0).isDigit()))
        return numberColumn(name);
    return QStringLiteral("\"%1\" TEXT").arg(name);
}

QString createTable(const QString& table) {
    QStringList cols;
    for (const QString& name : schemaColumns(table))
        cols.append(columnDefinition(name));
    // For example, data gives CREATE TABLE data ("a" TEXT, ..., "1" REAL CHECK (...), ..., "ydh"
    // TEXT). The quoting lets the digits stand as column names.
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, cols.join(QStringLiteral(", ")));
}

} // namespace

// Only the Data Source and database password keys are read back by Connection::open, so the other
// settings in this string have no effect on the connection.
QString mainConnectionString(const QString& dataSource) {
    return QStringLiteral(
               "Provider=Microsoft.Jet.OLEDB.4.0;User ID=Admin;Data Source=%1;Mode=ReadWrite;"
               "Persist Security Info=False;Jet OLEDB:System database=\"\";"
               "Jet OLEDB:Registry Path=\"\";Jet OLEDB:Database Password=%2;"
               "Jet OLEDB:Engine Type=5;Jet OLEDB:Database Locking Mode=1;"
               "Jet OLEDB:Global Partial Bulk Ops=2;Jet OLEDB:Global Bulk Transactions=1;"
               "Jet OLEDB:New Database Password=\"\";Jet OLEDB:Create System Database=False;"
               "Jet OLEDB:Encrypt Database=False;Jet OLEDB:Don't Copy Locale on Compact=False;"
               "Jet OLEDB:Compact Without Replica Repair=False;Jet OLEDB:SFP=False")
        .arg(dataSource, kDatabasePassword);
}

void createNewDatabase(const QString& path) {
    // Recorded before anything is created, so the cleanup below never deletes a file that was
    // already there.
    const bool existed = QFileInfo::exists(path);
    try {
        db::Connection::createFile(path, kDatabasePassword);
        db::Connection c;
        c.openFile(path, kDatabasePassword);
        db::Transaction transaction(c);
        c.execBound(createTable(QStringLiteral("data")), {});
        c.execBound(createTable(QStringLiteral("data1")), {});
        c.execBound(QStringLiteral("CREATE TABLE post (a TEXT, b TEXT, c TEXT, d TEXT)"), {});
        c.execBound(QStringLiteral("CREATE TABLE rz (id INTEGER PRIMARY KEY AUTOINCREMENT, "
                                   "username TEXT, btime TEXT, jtime TEXT)"),
                    {});
        c.execBound(QStringLiteral("CREATE TABLE userdb (username TEXT, passwd TEXT)"), {});
        c.execBound(QStringLiteral("INSERT INTO userdb VALUES (?, ?)"),
                    {kSuperAdministrator, kInitialPassword});
        transaction.commit();
    } catch (...) {
        // A half-made file would later pass for a database without tables.
        if (!existed) {
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
        }
        throw;
    }
}

QStringList schemaTables() {
    return {QStringLiteral("data"), QStringLiteral("data1"), QStringLiteral("post"),
            QStringLiteral("rz"), QStringLiteral("userdb")};
}

// Builds each list in column order; an unknown table gives an empty list. data holds a to z, 1 to
// 9, day1 to day6 and then ydh, 42 in all. data1 starts with ID and has a5 where data has 5.
QStringList schemaColumns(const QString& table) {
    QStringList cols;
    auto letters = [&cols] {
        for (char c = 'a'; c <= 'z'; ++c)
            cols.append(QString(QLatin1Char(c)));
    };
    auto days = [&cols] {
        for (int d = 1; d <= 6; ++d)
            cols.append(QStringLiteral("day%1").arg(d));
    };
    if (table == QLatin1String("data")) {
        letters();
        for (int n = 1; n <= 9; ++n)
            cols.append(QString::number(n));
        days();
        cols.append(addedColumns(table));
    } else if (table == QLatin1String("data1")) {
        cols.append(QStringLiteral("ID"));
        letters();
        for (const char* n : {"1", "2", "3", "4", "a5", "6", "7", "8", "9"})
            cols.append(QString::fromLatin1(n));
        days();
    } else if (table == QLatin1String("post")) {
        cols = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    } else if (table == QLatin1String("rz")) {
        cols = {QStringLiteral("id"), QStringLiteral("username"), QStringLiteral("btime"),
                QStringLiteral("jtime")};
    } else if (table == QLatin1String("userdb")) {
        cols = {QStringLiteral("username"), QStringLiteral("passwd")};
    }
    return cols;
}

QStringList addedColumns(const QString& table) {
    if (table == QLatin1String("data"))
        return {QStringLiteral("ydh")};
    return {};
}

void upgradeSchema(db::Connection& c) {
    for (const QString& table : schemaTables()) {
        const QStringList added = addedColumns(table);
        if (added.isEmpty())
            continue;
        QStringList found;
        for (const auto& row :
             c.selectBound(QStringLiteral("PRAGMA table_info(%1)").arg(table), {}).rows)
            found.append(row.values.at(1).toString());
        for (const QString& name : added)
            if (!found.contains(name, Qt::CaseInsensitive))
                c.execBound(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2")
                                .arg(table, columnDefinition(name)),
                            {});
    }
}

QStringList missingTables(const db::Connection& c) {
    QStringList missing;
    for (const char* t : {"data", "data1", "post", "rz", "userdb"})
        if (!c.hasTable(QString::fromLatin1(t)))
            missing.append(QString::fromLatin1(t));
    return missing;
}

} // namespace tolvi
