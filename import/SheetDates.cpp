/*
 * Recognises date number formats, either by built-in id or by scanning a format code, and turns a
 * day number into date or time text.
 */
#include "import/SheetDates.h"

#include <QDate>
#include <cmath>

namespace tolvi {

bool isBuiltinDateFormat(int id) {
    // 14-22 and 45-47 everywhere; 27-36 and 50-58 are the Chinese locale's dates.
    return (id >= 14 && id <= 22) || (id >= 27 && id <= 36) || (id >= 45 && id <= 47) ||
           (id >= 50 && id <= 58);
}

// Skips quoted text and escaped characters, and inside brackets only h or s counts. E.g. "[h]:mm"
// is a time, while "[Red]0.00" and "0.00" are not dates.
bool isDateFormatCode(const QString& code) {
    bool quoted = false;
    bool bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        if (quoted) {
            quoted = c != QLatin1Char('"');
            continue;
        }
        if (bracket) {
            // [h], [mm] and [ss] are elapsed times; [$-804] and [Red] are not.
            const QChar l = c.toLower();
            if (l == QLatin1Char('h') || l == QLatin1Char('s'))
                return true;
            bracket = c != QLatin1Char(']');
            continue;
        }
        if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            ++i; // the next character is shown as it is
            continue;
        }
        if (c == QLatin1Char('"')) {
            quoted = true;
            continue;
        }
        if (c == QLatin1Char('[')) {
            bracket = true;
            continue;
        }
        switch (c.toLower().unicode()) {
        case u'y':
        case u'm':
        case u'd':
        case u'h':
        case u's':
            return true;
        default:
            break;
        }
    }
    return false;
}

QString serialDateText(double serial, bool date1904) {
    // Up to 9999-12-31; below 0 no date.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return {};
    // Rounds to whole seconds before splitting. E.g. 0.99999999 days rounds to 86400 seconds,
    // which becomes day 1 at 00:00:00 and is shown as a date alone.
    qint64 seconds = std::llround(serial * 86400.0);
    const qint64 days = seconds / 86400;
    seconds %= 86400;
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                             .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // In 1900 mode day 0 is a time alone, e.g. 0.5 gives "12:00:00"; in 1904 mode day 0 is the
    // base date itself.
    if (days == 0 && !date1904)
        return time;
    const QDate base = date1904 ? QDate(1904, 1, 1) : QDate(1899, 12, 30);
    const QString date = base.addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
    // With a time of exactly midnight only the date is given; e.g. 1.25 gives the day after the
    // base followed by " 06:00:00".
    return seconds == 0 ? date : date + QLatin1Char(' ') + time;
}

} // namespace tolvi
