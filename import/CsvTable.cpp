#include "import/CsvTable.h"

#include "data/db/DbError.h"
#include "data/db/JetDialect.h"
#include "platform/Gbk.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

namespace tolvi {
namespace {

bool isValidUtf8(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens on conversion to QString.
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// The shop writes payment times as "2017-07-08 00:42:39"; a CSV re-saved by
// Excel has "2017/7/8 0:42". Dates are stored as yyyy-mm-dd[ hh:mm:ss].
bool isTimeTitle(const QString& title) {
    const QString t = title.trimmed();
    return t.endsWith(QStringLiteral("时间")) || t.endsWith(QStringLiteral("日期"));
}

// The title line decides: commas from the shop, semicolons from a spreadsheet
// program in a locale whose decimal mark is the comma, tabs from a copy.
QChar guessSeparator(const QString& text) {
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    const QString head = end < 0 ? text : text.left(end);
    QChar best = QLatin1Char(',');
    qsizetype most = head.count(best);
    for (const QChar sep : {QLatin1Char(';'), QLatin1Char('\t')}) {
        const qsizetype n = head.count(sep);
        if (n > most) {
            best = sep;
            most = n;
        }
    }
    return best;
}

// A few stray bytes at the end (a cut download, an editor's end-of-file mark)
// do not turn a UTF-8 report into GBK: the text before its last line decides.
bool isUtf8BeforeLastLine(const QByteArray& bytes) {
    qsizetype end = bytes.size();
    while (end > 0 && (bytes.at(end - 1) == '\n' || bytes.at(end - 1) == '\r'))
        --end;
    const qsizetype lastLine = bytes.lastIndexOf('\n', end - 1);
    if (lastLine <= 0)
        return false;
    const QByteArray head = bytes.left(lastLine);
    bool wide = false;
    for (const char c : head)
        if (uchar(c) >= 0x80) {
            wide = true;
            break;
        }
    return wide && isValidUtf8(head);
}

} // namespace

QString decodeCsvBytes(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE
                                                            : QStringDecoder::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    if (isValidUtf8(bytes) || isUtf8BeforeLastLine(bytes))
        return QString::fromUtf8(bytes);
    return gbk::decode(bytes);
}

QList<QStringList> parseCsv(const QString& text, QChar sep) {
    QList<QStringList> records;
    forEachCsvRecord(text, sep, [&](const QStringList& record) { records.append(record); });
    return records;
}

void forEachCsvRecord(const QString& text, QChar sep,
                      const std::function<void(const QStringList&)>& onRecord) {
    QStringList record;
    QString field;
    bool quoted = false;    // inside a quoted section
    bool fieldSeen = false; // the record has content (a blank line has none)
    const qsizetype n = text.size();
    auto endRecord = [&] {
        if (fieldSeen || !field.isEmpty() || !record.isEmpty()) {
            record.append(field);
            onRecord(record);
        }
        record.clear();
        field.clear();
        fieldSeen = false;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                if (i + 1 < n && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                }
            } else {
                // The run up to the next quote at once.
                qsizetype j = text.indexOf(QLatin1Char('"'), i);
                if (j < 0)
                    j = n;
                field += QStringView(text).mid(i, j - i);
                i = j - 1;
            }
            continue;
        }
        if (c == QLatin1Char('"') && field.isEmpty()) {
            quoted = true;
            fieldSeen = true;
        } else if (c == sep) {
            record.append(field);
            field.clear();
            fieldSeen = true;
        } else if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < n && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            endRecord();
        } else {
            // The run of plain characters up to the next one that matters.
            qsizetype j = i + 1;
            while (j < n) {
                const QChar d = text.at(j);
                if (d == sep || d == QLatin1Char('"') || d == QLatin1Char('\r') ||
                    d == QLatin1Char('\n'))
                    break;
                ++j;
            }
            field += QStringView(text).mid(i, j - i);
            i = j - 1;
        }
    }
    if (quoted)
        throw db::DbError(QStringLiteral("CSV文件格式错误：有一个引号没有结束。"));
    endRecord();
}

QString shortCellText(const QString& text) {
    constexpr qsizetype kShown = 40;
    QString shown;
    for (const QChar c : text.left(kShown)) {
        // Control characters would not show in a message box.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return text.size() > kShown ? shown + QStringLiteral("…") : shown;
}

QString unwrapShopCell(const QString& cell) {
    static const QRegularExpression formula(QStringLiteral(R"re(^\s*="(.*)"\s*$)re"),
                                            QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression apostrophe(QStringLiteral(R"(^'([0-9][0-9 .+\-]*)$)"));
    // Most cells are plain: a pattern runs only where its one required
    // character is present.
    if (cell.contains(QLatin1Char('='))) {
        if (const auto m = formula.match(cell); m.hasMatch())
            return m.captured(1);
    }
    if (cell.startsWith(QLatin1Char('\''))) {
        if (const auto m = apostrophe.match(cell); m.hasMatch())
            return m.captured(1);
    }
    return cell;
}

db::ExternalTable csvTableFromBytes(const QByteArray& bytes, const db::ColumnFilter& wanted) {
    const QString text = decodeCsvBytes(bytes);
    db::ExternalTable table;
    bool titles = true;
    QList<bool> timeColumn;
    QList<bool> read;
    qint64 record = 0;
    // Each record becomes a row as it is parsed; the records are not kept.
    forEachCsvRecord(text, guessSeparator(text), [&](const QStringList& fields) {
        ++record;
        if (titles) {
            titles = false;
            table.columns = fields;
            for (const QString& title : table.columns)
                timeColumn.append(isTimeTitle(title));
            read = QList<bool>(table.columns.size(), true);
            if (wanted) {
                bool any = false;
                for (qsizetype c = 0; c < read.size(); ++c)
                    any = (read[c] = wanted(static_cast<int>(c), table.columns.at(c))) || any;
                if (!any)
                    read.fill(true);
            }
            return;
        }
        // A short record has lost fields (a cut line, a stray byte): which
        // value belongs to which column cannot be told.
        if (fields.size() < table.columns.size())
            throw db::DbError(QStringLiteral("第%1行只有%2个字段，比标题行的%3个少：“%4”。")
                                  .arg(record)
                                  .arg(fields.size())
                                  .arg(table.columns.size())
                                  .arg(shortCellText(fields.join(QLatin1Char(',')))));
        QList<QVariant> row(fields.size());
        bool any = false;
        for (qsizetype c = 0; c < fields.size(); ++c) {
            QString value = unwrapShopCell(fields.at(c));
            if (value.isEmpty())
                continue;
            // A row counts as empty only if every field is, read or not.
            any = true;
            if (c < read.size() && !read.at(c))
                continue;
            if (c < timeColumn.size() && timeColumn.at(c))
                value = db::normaliseDateLiteral(value);
            row[c] = value;
        }
        if (any) {
            table.rows.push_back(std::move(row));
            table.rowNumbers.push_back(record);
        }
    });
    return table;
}

db::ExternalTable readCsvTable(const QString& path, const db::ColumnFilter& wanted) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw db::DbError(QStringLiteral("无法打开文件“%1”：%2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    return csvTableFromBytes(file.readAll(), wanted);
}

} // namespace tolvi
