// Jet-dialect statements translated for SQLite, and the date literals in them.
// A statement is refused with DbError or translated into text in which no
// comment can start, every literal is closed and parentheses pair up.

#include "FuzzText.h"
#include "data/db/DbError.h"
#include "data/db/JetDialect.h"

#include <optional>

namespace {

// Outside literals and quoted names: no "--" or "/*", no ";", balanced
// parentheses; every literal closed.
bool wellFormed(const QString& sql) {
    int depth = 0;
    const qsizetype n = sql.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            qsizetype j = i + 1;
            for (;; ++j) {
                if (j >= n)
                    return false;
                if (sql.at(j) != close)
                    continue;
                if (close != QLatin1Char(']') && j + 1 < n && sql.at(j + 1) == close) {
                    ++j;
                    continue;
                }
                break;
            }
            i = j;
            continue;
        }
        const QChar next = i + 1 < n ? sql.at(i + 1) : QChar();
        if ((c == QLatin1Char('-') && next == QLatin1Char('-')) ||
            (c == QLatin1Char('/') && next == QLatin1Char('*')) || c == QLatin1Char(';'))
            return false;
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth < 0)
            return false;
    }
    return depth == 0;
}

std::optional<tolvi::db::RewrittenSql> translate(const QString& sql) {
    try {
        return tolvi::db::rewriteJetSql(sql);
    } catch (const tolvi::db::DbError&) {
        return std::nullopt;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString sql = tolvi::fuzz::textOf(data, size);
    const auto rw = translate(sql);
    if (rw) {
        if (!wellFormed(rw->sql))
            __builtin_trap();
        if (!rw->rowSource.isEmpty() && (rw->kind != tolvi::db::JetStatement::Select ||
                                         rw->selectListAt < 0 || rw->selectListAt > rw->sql.size()))
            __builtin_trap();
    }
    // Blanks around a statement change nothing of it.
    const auto padded = translate(QStringLiteral(" ") + sql + QStringLiteral("\n"));
    if (padded.has_value() != rw.has_value() || (rw && padded->sql != rw->sql))
        __builtin_trap();

    // A date's stored form is its own stored form; a literal that is a
    // calendar date is stored as the normalised text.
    const QString date = tolvi::db::normaliseDateLiteral(sql);
    if (date != sql &&
        (tolvi::db::normaliseDateLiteral(date) != date || (date.size() != 10 && date.size() != 19)))
        __builtin_trap();
    const QString literal = tolvi::db::jetDateLiteral(sql);
    if (!literal.isEmpty() && literal != date)
        __builtin_trap();
    return 0;
}
