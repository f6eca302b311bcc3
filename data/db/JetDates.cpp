// Date texts of the Jet dialect: #...# literals and the stored date texts that
// year()/month()/day() read, parsed by hand since they are read for every row.
#include "data/db/JetDialect.h"

#include <QDate>
#include <optional>

namespace tolvi::db {
namespace {

// Fields of one parsed date. time stays false when no time part was read, and h, mi and s then
// stay 0, so format writes the date alone.
struct DateParts {
    int y = 0, m = 0, d = 0;
    bool time = false;
    int h = 0, mi = 0, s = 0;
};

// "yyyy-mm-dd" or "yyyy-mm-dd hh:mm:ss" in ASCII digits: already the stored form.
bool isStoredDateForm(QStringView text) {
    // The template is compared position by position: 'd' needs an ASCII digit, and any other
    // character must match itself. "2024-01-05" passes; "2024-1-5" fails on its length.
    static constexpr char kLong[] = "dddd-dd-dd dd:dd:dd";
    const qsizetype n = text.size();
    if (n != 10 && n != 19)
        return false;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text.at(i).unicode();
        if (kLong[i] == 'd' ? (c < u'0' || c > u'9') : c != char16_t(kLong[i]))
            return false;
    }
    return true;
}

// A cursor over the text. Each method moves i_ only when it consumes something, so a failed take
// or dateSeparator leaves the position where it was.
class Reader {
public:
    explicit Reader(QStringView t) : t_(t) {}
    void blanks() {
        while (i_ < t_.size() && t_.at(i_).isSpace())
            ++i_;
    }
    // Up to maxDigits ASCII digits; digits counts them (0 when none).
    int number(int maxDigits, int* digits) {
        int v = 0;
        *digits = 0;
        // Reading stops at maxDigits, so "20245" read with 4 gives 2024 and leaves "5" unread.
        while (i_ < t_.size() && *digits < maxDigits && t_.at(i_) >= QLatin1Char('0') &&
               t_.at(i_) <= QLatin1Char('9')) {
            v = v * 10 + (t_.at(i_).unicode() - u'0');
            ++i_;
            ++*digits;
        }
        return v;
    }
    bool take(QChar c) {
        if (i_ < t_.size() && t_.at(i_) == c) {
            ++i_;
            return true;
        }
        return false;
    }
    // The caller needs to know which separator was read, because month-first order is accepted
    // only with two slashes.
    bool dateSeparator(QChar* which) {
        if (i_ < t_.size() && (t_.at(i_) == QLatin1Char('-') || t_.at(i_) == QLatin1Char('/'))) {
            *which = t_.at(i_++);
            return true;
        }
        return false;
    }
    bool atEnd() const { return i_ >= t_.size(); }
    bool atBlank() const { return i_ < t_.size() && t_.at(i_).isSpace(); }

private:
    QStringView t_;
    qsizetype i_ = 0;
};

// yyyy-m-d or yyyy/m/d, or m/d/yyyy; then optionally h:m or h:m:s.
std::optional<DateParts> parseDate(QStringView text) {
    Reader r(text);
    r.blanks();
    int na = 0, nb = 0, nc = 0;
    QChar s1, s2;
    const int a = r.number(4, &na);
    if (!na || !r.dateSeparator(&s1))
        return std::nullopt;
    const int b = r.number(2, &nb);
    if (!nb || !r.dateSeparator(&s2))
        return std::nullopt;
    const int c = r.number(4, &nc);
    DateParts p;
    // Year-first order needs four digits and then a day of one or two: "2024-1-5" gives 2024, 1,
    // 5. Month-first order needs slashes and a four-digit year: "1/5/2024" gives 2024, 1, 5, while
    // "1-5-2024" is refused.
    if (na == 4 && nc >= 1 && nc <= 2) {
        p.y = a, p.m = b, p.d = c;
    } else if (na <= 2 && nc == 4 && s1 == QLatin1Char('/') && s2 == QLatin1Char('/')) {
        p.m = a, p.d = b, p.y = c;
    } else {
        return std::nullopt;
    }
    // A time part must follow at least one blank. Blanks alone leave time false, and a missing
    // seconds part stays 0: "2024-1-5 9:30" gives 09:30:00.
    if (r.atBlank()) {
        r.blanks();
        if (!r.atEnd()) {
            int nh = 0, nm = 0, ns = 0;
            p.h = r.number(2, &nh);
            if (!nh || !r.take(QLatin1Char(':')))
                return std::nullopt;
            p.mi = r.number(2, &nm);
            if (!nm)
                return std::nullopt;
            if (r.take(QLatin1Char(':'))) {
                p.s = r.number(2, &ns);
                if (!ns)
                    return std::nullopt;
            }
            p.time = true;
            r.blanks();
        }
    }
    // Anything left over, as in "2024-1-5x", rejects the whole text.
    if (!r.atEnd())
        return std::nullopt;
    return p;
}

QString format(const DateParts& p) {
    QString out = QStringLiteral("%1-%2-%3")
                      .arg(p.y, 4, 10, QLatin1Char('0'))
                      .arg(p.m, 2, 10, QLatin1Char('0'))
                      .arg(p.d, 2, 10, QLatin1Char('0'));
    if (p.time)
        out += QStringLiteral(" %1:%2:%3")
                   .arg(p.h, 2, 10, QLatin1Char('0'))
                   .arg(p.mi, 2, 10, QLatin1Char('0'))
                   .arg(p.s, 2, 10, QLatin1Char('0'));
    return out;
}

} // namespace

QString normaliseDateLiteral(const QString& text) {
    // Texts already in stored form skip parsing. No calendar check is made, so "2024-2-30" becomes
    // "2024-02-30".
    if (isStoredDateForm(text))
        return text;
    const auto p = parseDate(text);
    return p ? format(*p) : text;
}

QString jetDateLiteral(const QString& text) {
    const auto p = parseDate(text);
    // Unlike normaliseDateLiteral, this checks the calendar and the clock and refuses years below
    // 100, such as "0099-1-5". The empty result tells the caller the literal is invalid.
    if (!p || !QDate::isValid(p->y, p->m, p->d) || p->y < 100)
        return {};
    if (p->time && (p->h > 23 || p->mi > 59 || p->s > 59))
        return {};
    return format(*p);
}

} // namespace tolvi::db
