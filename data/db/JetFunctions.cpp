/*
 * Registers SQLite functions for translated Jet statements on one connection, and
 * installJetFunctions binds each SQL name to a callback here. Date() and Now() read the local
 * clock and return text in the stored date format. jet_year, jet_month and jet_day cut fields from
 * date text after normaliseDateLiteral. jet_div, jet_intdiv and jet_mod pass both operands through
 * bothNumbers, which reports NULL for a NULL operand and an SQL error for non-numeric text, and a
 * zero divisor is also an error. jet_concat joins any number of values as text.
 */
#include "data/db/JetFunctions.h"

#include "data/db/JetDialect.h"

#include <QDate>
#include <QDateTime>
#include <cmath>
#include <sqlcipher/sqlite3.h>

namespace tolvi::db {
namespace {

// SQLITE_TRANSIENT makes SQLite copy the bytes at once, which is needed because the UTF-8 buffer t
// is destroyed when this returns.
void resultText(sqlite3_context* ctx, const QString& text) {
    const QByteArray t = text.toUtf8();
    sqlite3_result_text(ctx, t.constData(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}

void dateFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    // The date is the local one from QDate::currentDate, and it changes with the day, so this
    // function is registered without the deterministic flag.
    resultText(ctx, QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

void nowFunction(sqlite3_context* ctx, int, sqlite3_value**) {
    resultText(ctx, QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
}

// Parts of a stored date text "yyyy-mm-dd[ hh:mm:ss]"; which: 0 year, 1 month, 2 day.
void datePart(sqlite3_context* ctx, sqlite3_value* v, int which) {
    if (sqlite3_value_type(v) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(v));
    // A null text pointer is read as empty text, which then fails the length check and yields
    // NULL.
    const QString s = normaliseDateLiteral(QString::fromUtf8(text ? text : ""));
    // normaliseDateLiteral gives "dddd-dd-dd..." or returns a text that is no date.
    if (s.size() < 10 || s.at(4) != QLatin1Char('-') || s.at(7) != QLatin1Char('-')) {
        sqlite3_result_null(ctx);
        return;
    }
    // Start and length of each field in "yyyy-mm-dd". For example, which=1 reads the two
    // characters from index 5, the month, and any time part after index 9 is ignored.
    static constexpr int kStart[] = {0, 5, 8};
    static constexpr int kLength[] = {4, 2, 2};
    bool ok = false;
    const int part = QStringView(s).mid(kStart[which], kLength[which]).toInt(&ok);
    // Non-digit characters in the field make toInt fail, and the result is NULL instead of a wrong
    // number.
    if (!ok) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, part);
}

void yearFunction(sqlite3_context* c, int, sqlite3_value** v) {
    datePart(c, v[0], 0);
}
void monthFunction(sqlite3_context* c, int, sqlite3_value** v) {
    datePart(c, v[0], 1);
}
void dayFunction(sqlite3_context* c, int, sqlite3_value** v) {
    datePart(c, v[0], 2);
}

// An operand of Jet arithmetic: numbers, and text that reads as a number.
// Returns false (and sets the error) for other text.
bool number(sqlite3_context* ctx, sqlite3_value* v, double* out) {
    // sqlite3_value_numeric_type applies numeric affinity, so the text '12' counts as an integer
    // and '1.5' as a float. Any other text, and blobs, fall to the error.
    switch (sqlite3_value_numeric_type(v)) {
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        *out = sqlite3_value_double(v);
        return true;
    default:
        sqlite3_result_error(ctx, "类型不匹配：运算的值不是数字。", -1);
        return false;
    }
}

bool bothNumbers(sqlite3_context* ctx, sqlite3_value** v, double* a, double* b) {
    if (sqlite3_value_type(v[0]) == SQLITE_NULL || sqlite3_value_type(v[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return false;
    }
    // If the first operand is not a number the second is never examined, so at most one error is
    // set on the context.
    return number(ctx, v[0], a) && number(ctx, v[1], b);
}

// Jet rounds the operands of \ and Mod to whole numbers, halves to even.
qint64 whole(double v) {
    // nearbyint follows the current rounding mode, which is round-half-to-even by default: 2.5
    // gives 2 and 3.5 gives 4.
    return static_cast<qint64>(std::nearbyint(v));
}

void divFunction(sqlite3_context* ctx, int, sqlite3_value** v) {
    double a = 0, b = 0;
    if (!bothNumbers(ctx, v, &a, &b))
        return;
    if (b == 0) {
        sqlite3_result_error(ctx, "除数为零。", -1);
        return;
    }
    // The result is always a double, so jet_div(7, 2) gives 3.5 where SQLite's own / on two
    // integers gives 3.
    sqlite3_result_double(ctx, a / b);
}

void intDivFunction(sqlite3_context* ctx, int, sqlite3_value** v) {
    double a = 0, b = 0;
    if (!bothNumbers(ctx, v, &a, &b))
        return;
    // The divisor is tested after rounding, so 0.4 rounds to 0 and is refused even though it is
    // not zero.
    if (whole(b) == 0) {
        sqlite3_result_error(ctx, "除数为零。", -1);
        return;
    }
    // Trace: jet_intdiv(7.5, 2.5) rounds the operands to 8 and 2 and gives 4. C++ integer division
    // truncates toward zero.
    sqlite3_result_int64(ctx, whole(a) / whole(b));
}

void modFunction(sqlite3_context* ctx, int, sqlite3_value** v) {
    double a = 0, b = 0;
    if (!bothNumbers(ctx, v, &a, &b))
        return;
    if (whole(b) == 0) {
        sqlite3_result_error(ctx, "除数为零。", -1);
        return;
    }
    // C++ % takes the sign of the dividend, so jet_mod(-7, 2) gives -1.
    sqlite3_result_int64(ctx, whole(a) % whole(b));
}

// a & b & ...: text of each, NULL read as empty text; NULL only when all are.
void concatFunction(sqlite3_context* ctx, int argc, sqlite3_value** v) {
    QByteArray out;
    bool any = false;
    for (int i = 0; i < argc; ++i) {
        switch (sqlite3_value_type(v[i])) {
        case SQLITE_NULL:
            continue;
        case SQLITE_FLOAT:
            // Floats are written with 15 significant digits, so 0.1 appears as 0.1 rather than its
            // longer binary expansion.
            out += QByteArray::number(sqlite3_value_double(v[i]), 'g', 15);
            break;
        default:
            // Integers, text and blobs all take SQLite's own text conversion.
            out += QByteArray(reinterpret_cast<const char*>(sqlite3_value_text(v[i])),
                              sqlite3_value_bytes(v[i]));
            break;
        }
        any = true;
    }
    // Zero arguments also give NULL, since any stays false.
    if (!any)
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, out.constData(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}

} // namespace

void installJetFunctions(sqlite3* db) {
    const int flags = SQLITE_UTF8;
    // SQLITE_DETERMINISTIC lets SQLite treat equal arguments as giving equal results. Date and Now
    // are registered without it because their results follow the clock.
    const int pure = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // This is registered for zero arguments only. SQLite tells functions apart by name and
    // argument count, so a date() call with arguments still reaches SQLite's own function.
    sqlite3_create_function(db, "Date", 0, flags, nullptr, dateFunction, nullptr, nullptr);
    sqlite3_create_function(db, "Now", 0, flags, nullptr, nowFunction, nullptr, nullptr);
    sqlite3_create_function(db, "jet_year", 1, pure, nullptr, yearFunction, nullptr, nullptr);
    sqlite3_create_function(db, "jet_month", 1, pure, nullptr, monthFunction, nullptr, nullptr);
    sqlite3_create_function(db, "jet_day", 1, pure, nullptr, dayFunction, nullptr, nullptr);
    sqlite3_create_function(db, "jet_div", 2, pure, nullptr, divFunction, nullptr, nullptr);
    sqlite3_create_function(db, "jet_intdiv", 2, pure, nullptr, intDivFunction, nullptr, nullptr);
    sqlite3_create_function(db, "jet_mod", 2, pure, nullptr, modFunction, nullptr, nullptr);
    // An argument count of -1 accepts any number of arguments, so a chain a & b & c can be passed
    // as one call.
    sqlite3_create_function(db, "jet_concat", -1, pure, nullptr, concatFunction, nullptr, nullptr);
}

} // namespace tolvi::db
