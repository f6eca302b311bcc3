/*
 * Decides whether an open database, or a database file, fits this program well enough to be used
 * as data.mdb. restoreSourceProblem opens the file with the program's key, runs SQLite's integrity
 * check and then hands the connection to schemaProblem. schemaProblem checks the tables first,
 * then each table's columns through columnProblem, then that the super administrator's row exists.
 * Each check returns the first problem it finds as a message, or an empty string when it finds
 * none.
 */
#include "maintenance/DatabaseCheck.h"

#include "data/Schema.h"
#include "data/db/Connection.h"

#include <QStringList>

namespace tolvi {
namespace {

QStringList columnsOf(db::Connection& c, const QString& table) {
    QStringList names;
    const db::ResultSet info =
        c.selectBound(QStringLiteral("PRAGMA table_info(%1)").arg(table), {});
    for (const auto& row : info.rows)
        names.append(row.values.at(1).toString());
    return names;
}

QString columnProblem(db::Connection& c, const QString& table) {
    QStringList expected = schemaColumns(table);
    const QStringList found = columnsOf(c, table);
    // A copy made by an earlier version lacks the columns added since; they
    // are appended when it is opened.
    const QStringList added = addedColumns(table);
    // Drops from the end of expected a trailing run of added columns that the file lacks, walking
    // added backwards and stopping at the first one that is not expected's last entry or that the
    // file already has. Example: expected a,b,c,d, added c,d, found a,b,c: d is removed, then c is
    // last but found, so expected becomes a,b,c. An added column missing anywhere else is still
    // reported.
    for (qsizetype n = added.size() - 1; n >= 0; --n) {
        if (expected.isEmpty() || expected.last() != added.at(n) ||
            found.contains(added.at(n), Qt::CaseInsensitive))
            break;
        expected.removeLast();
    }
    QStringList missing;
    QStringList extra;
    for (const QString& name : expected)
        if (!found.contains(name, Qt::CaseInsensitive))
            missing.append(name);
    for (const QString& name : found)
        if (!expected.contains(name, Qt::CaseInsensitive))
            extra.append(name);
    QStringList parts;
    if (!missing.isEmpty())
        parts.append(QStringLiteral("缺少列 %1").arg(missing.join(QStringLiteral("、"))));
    if (!extra.isEmpty())
        parts.append(QStringLiteral("多出列 %1").arg(extra.join(QStringLiteral("、"))));
    // Statements insert by position, so the order counts as well.
    if (parts.isEmpty() &&
        found.join(QLatin1Char(','))
                .compare(expected.join(QLatin1Char(',')), Qt::CaseInsensitive) != 0)
        parts.append(QStringLiteral("列的顺序不同"));
    if (parts.isEmpty())
        return {};
    return QStringLiteral("数据表 %1 的结构与本程序不符（%2）。")
        .arg(table, parts.join(QStringLiteral("；")));
}

} // namespace

// Tables are checked before columns so that table_info is never asked about a table that is not
// there.
QString schemaProblem(db::Connection& c) {
    const QStringList missing = missingTables(c);
    if (!missing.isEmpty())
        return QStringLiteral("文件缺少数据表：%1").arg(missing.join(QStringLiteral("、")));
    for (const QString& table : schemaTables()) {
        const QString why = columnProblem(c, table);
        if (!why.isEmpty())
            return why;
    }
    // No row, or a count below 1, means the super administrator is absent.
    const db::ResultSet admin = c.selectBound(
        QStringLiteral("select count(*) from userdb where username = ?"), {kSuperAdministrator});
    if (admin.rows.empty() || admin.rows.front().values.at(0).toInt() < 1)
        return QStringLiteral("文件中没有用户“%1”，恢复后将无法管理操作员。")
            .arg(kSuperAdministrator);
    return {};
}

QString restoreSourceProblem(const QString& path) {
    try {
        db::Connection c;
        c.openFile(path, kDatabasePassword);
        QStringList faults;
        try {
            // The argument 5 caps the reported faults at five rows; a sound file gives the single
            // row "ok".
            const db::ResultSet check =
                c.selectBound(QStringLiteral("PRAGMA integrity_check(5)"), {});
            for (const auto& row : check.rows)
                faults.append(row.values.at(0).toString());
        } catch (const db::DbError& e) {
            // An error while checking replaces any rows already collected, so it is reported as
            // damage too.
            faults = QStringList{e.message()};
        }
        if (faults != QStringList{QStringLiteral("ok")})
            return QStringLiteral("文件已损坏，未通过数据库完整性检查。请换一个备份文件。\n%1")
                .arg(faults.join(QLatin1Char('\n')));
        return schemaProblem(c);
    } catch (const db::DbError& e) {
        return e.message();
    }
}

} // namespace tolvi
