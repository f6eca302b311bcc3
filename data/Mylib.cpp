/*
 * Small helpers the windows share: trimming typed text, quoting a value for a single-quoted
 * literal, and reloading a dataset with one new statement to read rows or run a change.
 */
#include "data/Mylib.h"

namespace tolvi {
QString trimBlanksAndControls(const QString& text) {
    qsizetype b = 0, e = text.size();
    // Any code unit at or below 32 counts, so tabs, newlines and NUL are removed too. "\t ab \n"
    // gives "ab", and all-blank text gives an empty string.
    while (b < e && text.at(b).unicode() <= 32)
        ++b;
    while (e > b && text.at(e - 1).unicode() <= 32)
        --e;
    return text.mid(b, e - b);
}

QString sqlText(const QString& value) {
    QString v = value;
    v.replace(QLatin1Char('\''), QStringLiteral("''"));
    return v;
}

void openQuery(db::Dataset* query, const QString& statement) {
    query->close();
    query->sql().clear();
    query->sql().append(statement);
    query->open();
}

int execQuery(db::Dataset* query, const QString& statement) {
    query->close();
    query->sql().clear();
    query->sql().append(statement);
    return query->execSql();
}

void openGroupedQuery(db::Dataset* query, const QString& field, const QString& table) {
    openQuery(query, QStringLiteral("select ") + field + QStringLiteral(" from ") + table +
                         QStringLiteral(" group by ") + field + QStringLiteral(" order by ") +
                         field);
}

} // namespace tolvi
