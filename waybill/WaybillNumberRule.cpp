/*
 * Waybill-number arithmetic is done on text. A Plain number's successor counts up its trailing
 * digit run and keeps its width, while an S10 number's successor counts up its eight-digit serial
 * and recomputes the check digit. waybillNumberSeries chains successors from a first number, and
 * waybillNumberProblem says why a number does not fit its rule.
 */
#include "waybill/WaybillNumberRule.h"

#include <QRegularExpression>

namespace tolvi {

namespace {

// Only ASCII 0 to 9 qualify, so full-width digits fail the checks.
bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

bool isAsciiLetter(QChar c) {
    return (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('z'));
}

// Counts the digit run up by one in place, as text: numbers of 20 digits do
// not fit a 64-bit integer. False when every digit was 9.
bool incrementDigits(QString& digits) {
    // Works from the rightmost digit: each 9 becomes 0 and carries, so 0199 becomes 0200, while
    // 999 becomes 000 and returns false.
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        if (digits[i] != QLatin1Char('9')) {
            digits[i] = QChar(digits[i].unicode() + 1);
            return true;
        }
        digits[i] = QLatin1Char('0');
    }
    return false;
}

const QRegularExpression& s10Pattern() {
    // Two capitals, an eight-digit serial, one check digit and two capitals; the captures are used
    // in that order.
    static const QRegularExpression re(QStringLiteral("^([A-Z]{2})(\\d{8})(\\d)([A-Z]{2})$"));
    return re;
}

std::optional<QString> nextPlain(const QString& number) {
    // Finds where the trailing digits start: AB0099 splits into AB and 0099, giving AB0100.
    qsizetype start = number.size();
    while (start > 0 && isAsciiDigit(number[start - 1]))
        --start;
    QString digits = number.mid(start);
    if (digits.isEmpty() || !incrementDigits(digits))
        return std::nullopt;
    return number.left(start) + digits;
}

std::optional<QString> nextS10(const QString& number) {
    const auto m = s10Pattern().match(number);
    // A number whose check digit is wrong has no successor.
    if (!m.hasMatch() || s10CheckDigit(m.captured(2)) != m.captured(3).toInt())
        return std::nullopt;
    QString serial = m.captured(2);
    if (!incrementDigits(serial))
        return std::nullopt;
    // The new serial needs its own check digit, so the old one is not kept.
    return m.captured(1) + serial + QString::number(s10CheckDigit(serial)) + m.captured(4);
}

} // namespace

QString normalizedWaybillNumber(const QString& text) {
    return text.trimmed().toUpper();
}

std::optional<QString> nextWaybillNumber(const QString& number, WaybillNumberRule rule) {
    return rule == WaybillNumberRule::S10 ? nextS10(number) : nextPlain(number);
}

QStringList waybillNumberSeries(const QString& first, int count, WaybillNumberRule rule) {
    QStringList series;
    // A non-positive count or an empty first number gives an empty list.
    if (count <= 0 || first.isEmpty())
        return series;
    series.reserve(count);
    series.append(first);
    while (series.size() < count) {
        const auto next = nextWaybillNumber(series.last(), rule);
        if (!next)
            break;
        series.append(*next);
    }
    return series;
}

int s10CheckDigit(const QString& serial) {
    static constexpr int weights[8] = {8, 6, 4, 2, 3, 5, 9, 7};
    if (serial.size() != 8)
        return -1;
    int sum = 0;
    // For serial 12345678: 8+12+12+8+15+30+63+56 = 204, 204 mod 11 = 6, and 11 - 6 gives check
    // digit 5.
    for (int i = 0; i < 8; ++i) {
        if (!isAsciiDigit(serial[i]))
            return -1;
        sum += (serial[i].unicode() - '0') * weights[i];
    }
    const int check = 11 - sum % 11;
    // sum % 11 lies in 0..10, so check lies in 1..11 before 10 and 11 are mapped.
    return check == 10 ? 0 : check == 11 ? 5 : check;
}

QString waybillNumberProblem(const QString& number, WaybillNumberRule rule) {
    if (rule == WaybillNumberRule::S10) {
        const auto m = s10Pattern().match(number);
        if (!m.hasMatch())
            return QStringLiteral("EMS运单号应为13位：2个字母、9位数字、2个字母");
        const int check = s10CheckDigit(m.captured(2));
        if (check != m.captured(3).toInt())
            return QStringLiteral("EMS运单号的校验位应为%1").arg(check);
        return {};
    }
    if (number.size() < 8 || number.size() > 20)
        return QStringLiteral("运单号应为8至20位");
    qsizetype i = 0;
    // Skips leading letters; the rest must be non-empty and all digits, so AB12345678 passes and
    // 12AB3456 fails.
    while (i < number.size() && isAsciiLetter(number[i]))
        ++i;
    if (i == number.size())
        return QStringLiteral("运单号应以数字结尾");
    for (; i < number.size(); ++i)
        if (!isAsciiDigit(number[i]))
            return QStringLiteral("运单号只能是数字，前面可带字母");
    return {};
}

WaybillNumberRule waybillNumberRuleOfText(const QString& courierText) {
    const auto courier = courierFromText(courierText);
    // A courier text that names no courier uses the Plain rule.
    return courier ? waybillNumberRule(*courier) : WaybillNumberRule::Plain;
}

} // namespace tolvi
