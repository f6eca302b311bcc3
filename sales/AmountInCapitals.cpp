/*
 * Turns an amount text into Chinese financial capitals in three steps. convertAmountInCapitals
 * checks the characters, amountInFen rewrites the amount as a whole number of fen, still as text,
 * and capitalsOfFen walks those digits from the highest place down, writing digit words, place
 * units, the 零 between nonzero digits, and the 元 and 整 marks.
 */
#include "sales/AmountInCapitals.h"

#include "platform/Gbk.h"

namespace tolvi {
namespace {

const QString kReadError = QStringLiteral("读取错误，应为数字");

QString digitCapital(QChar d) {
    static const QString kDigits = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    return kDigits.at(d.digitValue());
}

bool isGroupPlace(int p) {
    // Group places are 7, 11, 15 and so on, four apart: those of 万, 亿 and the larger units.
    return p > 4 && (p + 1) % 4 == 0;
}

QString placeUnit(int p) {
    switch (p) {
    case 1:
        return QStringLiteral("分");
    case 2:
        return QStringLiteral("角");
    case 3:
        return {}; // "元" follows every units digit
    case 7:
        return QStringLiteral("万");
    case 11:
        return QStringLiteral("亿");
    case 15:
        return QStringLiteral("万亿");
    case 19:
        return QStringLiteral("亿亿");
    case 23:
        return QStringLiteral("万亿亿");
    case 27:
        return QStringLiteral("亿亿亿");
    }
    switch (p % 4) {
    case 0:
        return QStringLiteral("拾");
    case 1:
        return QStringLiteral("佰");
    default:
        return QStringLiteral("仟");
    }
}

// The amount in fen as digits without leading zeros ("" for zero). Exact on
// the text: the integer part, then the first two decimals padded with "0".
QString amountInFen(const QString& integerPart, const QString& decimals) {
    // "12.3" gives "12" + "30" = "1230"; "0.05" gives "005", trimmed to "5".
    QString fen = integerPart + (decimals + QStringLiteral("00")).left(2);
    qsizetype lead = 0;
    while (lead < fen.size() && fen.at(lead) == QLatin1Char('0'))
        ++lead;
    return fen.mid(lead);
}

QString capitalsOfFen(const QString& d) {
    QString out;
    bool zeroPending = false;
    // Cleared once a group unit has been written and set again by a nonzero digit outside a group
    // place, so in 100000000 yuan the zero at place 7 adds no 万 after 壹亿.
    bool groupUnitAllowed = true;
    const auto len = int(d.size());
    for (int i = 0; i < len; ++i) {
        const int p = len - i;
        const QChar digit = d.at(i);
        if (digit != QLatin1Char('0')) {
            if (zeroPending)
                out += QStringLiteral("零");
            out += digitCapital(digit) + placeUnit(p);
            zeroPending = false;
            groupUnitAllowed = !isGroupPlace(p);
        } else {
            zeroPending = true;
            if (isGroupPlace(p) && groupUnitAllowed) {
                out += placeUnit(p);
                zeroPending = false;
                groupUnitAllowed = false;
            }
        }
        // 元 follows the units place even when its digit is zero, and it drops a pending 零: "10.05"
        // gives fen 1005, read as 壹拾元零伍分.
        if (p == 3) {
            out += QStringLiteral("元");
            zeroPending = false;
        }
    }
    if (d.endsWith(QStringLiteral("00")))
        out += QStringLiteral("整");
    return out;
}

} // namespace

CapitalsResult convertAmountInCapitals(const QString& amount) {
    CapitalsResult r;
    const QByteArray bytes = gbk::encode(amount);
    // The check runs on the GBK bytes and stops at the first one that is not a digit or "."; its
    // value goes into the messages ahead of the read error.
    for (const char c : bytes) {
        if (c != '.' && (c < '0' || c > '9')) {
            r.messages << QString::number(static_cast<unsigned char>(c)) << kReadError;
            return r;
        }
    }
    const auto dots = bytes.count('.');
    if (dots > 1) {
        r.messages << kReadError;
        return r;
    }
    const auto dot = amount.indexOf(QLatin1Char('.'));
    const QString integerPart = dot < 0 ? amount : amount.left(dot);
    const QString decimals = dot < 0 ? QString() : amount.mid(dot + 1);
    const QString fen = amountInFen(integerPart, decimals);
    // Leading zeros are already gone, so only significant digits count: an integer part of 29
    // digits gives 31 fen digits and is refused.
    if (fen.size() > kMaxCapitalsIntegerDigits + 2) {
        r.messages << QStringLiteral("金额太大，整数部分最多%1位").arg(kMaxCapitalsIntegerDigits);
        return r;
    }
    r.ok = true;
    if (!fen.isEmpty())
        r.text = capitalsOfFen(fen);
    return r;
}

} // namespace tolvi
