/*
 * Checks an order sheet before it is stored. Each of the twelve titles from orderColumnTitles must
 * head some column. In those columns, each non-NULL cell must hold no NUL or stray control
 * character, the quantity and amount must be numbers, and the payment time must be a real
 * date-time. orderColumnIndexes turns the title list into column positions in the same order, so a
 * caller finds a column by its title's place in that list. checkOrderSheet stops at the first
 * fault and rewrites each payment time it accepts into its stored form, so it must run before the
 * rows are stored.
 */
#include "import/OrderSheetCheck.h"

#include "data/db/JetDialect.h"
#include "import/CsvTable.h"

#include <QDateTime>
#include <cmath>

namespace tolvi {
namespace {

const QString kQuantity = QStringLiteral("宝贝总数量");
const QString kAmount = QStringLiteral("买家实际支付金额");
const QString kPaid = QStringLiteral("订单付款时间");

// Int and LongLong pass at once; a double, or a text once trimmed and parsed, must be finite; any
// other type fails.
bool isNumber(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        return true;
    case QMetaType::Double:
        return std::isfinite(v.toDouble());
    case QMetaType::QString: {
        bool ok = false;
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok && std::isfinite(d);
    }
    default:
        return false;
    }
}

// Reads count decimal digits from at without checking them: digits("2017-07-08", 5, 2) gives 7.
// dateTimeText calls it only after every digit position has been checked.
int digits(const QString& text, qsizetype at, qsizetype count) {
    int n = 0;
    for (qsizetype i = at; i < at + count; ++i)
        n = n * 10 + (text.at(i).unicode() - u'0');
    return n;
}

// The stored form of a payment time, or empty when the value is no real
// date (2024-13-45 25:61:61).
QString dateTimeText(const QVariant& v) {
    if (v.typeId() != QMetaType::QString)
        return {};
    const QString text = db::normaliseDateLiteral(v.toString().trimmed());
    if (text.size() != 10 && text.size() != 19)
        return {};
    // Positions 4, 7, 10, 13 and 16 must hold a non-digit and all others a digit. In "2017-07-08
    // 00:42:39" these are the two dashes, the blank and the two colons; a 10-character date only
    // reaches 4 and 7.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const bool digit = text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9');
        const bool mark = i == 4 || i == 7 || i == 10 || i == 13 || i == 16;
        if (digit == mark)
            return {};
    }
    // QDate::isValid refuses month 13 and days the month lacks, such as 2023-02-29.
    if (!QDate::isValid(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2)))
        return {};
    if (text.size() == 19 &&
        (digits(text, 11, 2) > 23 || digits(text, 14, 2) > 59 || digits(text, 17, 2) > 59))
        return {};
    return text;
}

// Why a text cannot be stored as it is, or empty.
QString textFault(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == 0)
            return QStringLiteral("含有空字符（NUL），保存后文字会在那里被截断");
        // Tab and line breaks pass; U+FFFD is what a decoder puts in place of bytes it could not
        // read. The first bad character decides which message is returned.
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F || u == 0xFFFD)
            return QStringLiteral("含有无法识别的字符（可能是文件损坏或多余的字节）");
    }
    return {};
}

} // namespace

QStringList orderColumnTitles() {
    return {QStringLiteral("收货人姓名"),
            QStringLiteral("联系手机"),
            QStringLiteral("收货地址"),
            QStringLiteral("运送方式"),
            QStringLiteral("订单状态"),
            kQuantity,
            kAmount,
            QStringLiteral("宝贝标题"),
            QStringLiteral("买家会员名"),
            QStringLiteral("订单编号"),
            QStringLiteral("买家留言"),
            kPaid};
}

QList<int> orderColumnIndexes(const db::ExternalTable& sheet) {
    QList<int> indexes;
    for (const QString& title : orderColumnTitles()) {
        int found = -1;
        // The first column whose trimmed title matches wins; -1 marks a title that no column has.
        for (int c = 0; c < sheet.columns.size() && found < 0; ++c)
            if (sheet.columns.at(c).trimmed() == title)
                found = c;
        indexes.append(found);
    }
    return indexes;
}

QString checkOrderSheet(db::ExternalTable& sheet) {
    const QStringList titles = orderColumnTitles();
    const QList<int> indexes = orderColumnIndexes(sheet);
    QStringList missing;
    for (int i = 0; i < titles.size(); ++i)
        if (indexes.at(i) < 0)
            missing.append(titles.at(i));
    if (!missing.isEmpty())
        return QStringLiteral("工作表的第1行缺少这些列标题：%1。")
            .arg(missing.join(QStringLiteral("、")));

    for (size_t r = 0; r < sheet.rows.size(); ++r) {
        QList<QVariant>& row = sheet.rows[r];
        // Without stored row numbers the count starts at 2, as the first row of the sheet holds
        // the titles.
        const qint64 rowNumber = r < sheet.rowNumbers.size() ? sheet.rowNumbers[r] : qint64(r) + 2;
        for (int i = 0; i < titles.size(); ++i) {
            const int c = indexes.at(i);
            // A short row, or a NULL (empty) cell, has nothing to check.
            if (c >= row.size() || row.at(c).isNull())
                continue;
            const QVariant& value = row.at(c);
            const QString& title = titles.at(i);
            QString fault;
            if (value.typeId() == QMetaType::QString)
                fault = textFault(value.toString());
            if (fault.isEmpty() && (title == kQuantity || title == kAmount) && !isNumber(value))
                fault = QStringLiteral("不是有效的数字");
            // An accepted payment time is written back in its normalised form, which is why sheet
            // is taken by non-const reference.
            if (fault.isEmpty() && title == kPaid) {
                const QString when = dateTimeText(value);
                if (when.isEmpty())
                    fault = QStringLiteral("不是有效的日期时间");
                else
                    row[c] = when;
            }
            // Only the first fault is reported: its row number, the column title and the value
            // shortened by shortCellText.
            if (!fault.isEmpty())
                return QStringLiteral("第%1行“%2”的值“%3”不能保存：%4。")
                    .arg(rowNumber)
                    .arg(title, shortCellText(value.toString()), fault);
        }
    }
    return {};
}

QString orderNumberText(const QVariant& value) {
    if (value.isNull())
        return {};
    // As SQLite's trim(): blanks only.
    QString text = value.toString();
    qsizetype from = 0, to = text.size();
    // Tabs and other whitespace stay, so the result matches trim(订单编号) in the INSERT's WHERE
    // clause.
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return text.mid(from, to - from);
}

} // namespace tolvi
