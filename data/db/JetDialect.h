#pragma once
// Translates a statement in the Jet dialect into one SQLite runs with the same
// meaning, and tells what it found on the way: the workbooks it reads and,
// for a select, whether its rows are the rows of one table. What the
// translation does not know is refused with a DbError naming it, never passed
// on for SQLite to read differently.

#include <QList>
#include <QString>

namespace tolvi::db {

struct WorkbookRef {
    QString schema; // text inside the first brackets, e.g. "excel 8.0;database=C:\a.xls"
    QString path;   // the database= value, trimmed
    QString table;  // text inside the second brackets, e.g. "brimvale$"
};

enum class JetStatement { Select, Insert, Update, Delete, CreateTable, AlterTable, DropTable };

struct RewrittenSql {
    QString sql;
    QList<WorkbookRef> workbooks;
    JetStatement kind = JetStatement::Select;
    // A select whose rows are rows of one table, each once (no grouping,
    // DISTINCT, aggregate, UNION or join): the name its FROM gives that table
    // (the alias when there is one), and where in sql the select list starts,
    // so that a rowid column can be put in front. Empty and -1 otherwise.
    QString rowSource;
    qsizetype selectListAt = -1;
};

// Throws DbError for what it does not support.
RewrittenSql rewriteJetSql(const QString& jetSql);

// "2024-1-5", "2024/01/05", "1/5/2024" (Jet's US order) -> "2024-01-05"; with a
// time part "yyyy-mm-dd hh:mm:ss". Returns the input unchanged when it is no date.
QString normaliseDateLiteral(const QString& text);

// The stored form of a #...# literal's text, or an empty string when it is no
// date of the calendar (#2024-13-45#).
QString jetDateLiteral(const QString& text);

} // namespace tolvi::db
