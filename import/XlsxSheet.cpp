/*
 * Reads one sheet of an .xlsx workbook into an ExternalTable. readXlsxSheet opens the zip and
 * hands readXlsxParts a loader that returns a part's unpacked bytes, capped at 512 MiB, or nothing
 * when the part is absent. readXlsxParts finds the sheet's part through workbook.xml and its
 * relationships, reads the shared strings and date styles, then gathers cells into SheetCells and
 * builds the table with tableFromCells. Shared strings and the sheet are parsed with
 * PlainXmlReader first, and again with QXmlStreamReader when it reports unsupported input; the
 * same templates serve both readers. Any XML error becomes a DbError naming the file.
 */
#include "import/XlsxSheet.h"

#include "data/db/DbError.h"
#include "import/CsvTable.h"
#include "import/PlainXmlReader.h"
#include "import/SheetDates.h"
#include "import/SheetTable.h"

#include <QDir>
#include <QHash>
#include <QXmlStreamReader>
#include <cmath>
#include <quazip.h>
#include <quazipfile.h>

namespace tolvi {
namespace {

// A part larger than this unpacked is no order report but a zip bomb.
constexpr qint64 kMaxPartBytes = qint64(512) << 20;
// Excel's sheet limits, column XFD and 1048576 rows: cells at or past kMaxColumns are skipped, and
// reading stops at the first row past kMaxRows.
constexpr int kMaxColumns = 16384;
constexpr qint64 kMaxRows = 1048576;

// Prefixes differ between writers (r:id, ns1:id); the local name decides.
// The view lives as long as attributes.
QStringView attributeIn(const QXmlStreamAttributes& attributes, QLatin1StringView name) {
    // The first attribute with that local name wins; when none matches, the result is a null view,
    // which converts to an empty string.
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == name)
            return a.value();
    return {};
}

QString attribute(const QXmlStreamReader& xml, QLatin1StringView name) {
    // Held const: iterating the returned list itself would copy it.
    const QXmlStreamAttributes attributes = xml.attributes();
    return attributeIn(attributes, name).toString();
}

// "_x000D_" stands for a character XML cannot hold (OOXML's escape).
QString unescapeOoxml(const QString& text) {
    // Text without "_x" cannot hold an escape and is returned as it is.
    if (!text.contains(QLatin1String("_x")))
        return text;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Needs seven characters from i, as in "_x000D_", which becomes U+000D; when the four
        // characters are not hex, as in "_xZZZZ_", they are copied literally.
        if (text.at(i) == QLatin1Char('_') && i + 6 < text.size() &&
            text.at(i + 1) == QLatin1Char('x') && text.at(i + 6) == QLatin1Char('_')) {
            bool ok = false;
            // Four hex digits give at most 0xFFFF, which fits one UTF-16 unit.
            const uint code = QStringView(text).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        out += text.at(i);
    }
    return out;
}

// The text of an <si> or <is>: its <t>, or the <t> of its runs, without the
// phonetic guide (<rPh>).
template <typename Xml> QString richText(Xml& xml) {
    // The start element's own name ends the loop, so the same code serves <si> and <is>. The
    // counter tracks <rPh> nesting, so every <t> inside a phonetic guide is skipped.
    const QString end = xml.name().toString();
    QString text;
    int phonetic = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("rPh"))
                ++phonetic;
            else if (xml.name() == QLatin1String("t") && phonetic == 0)
                text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
        } else if (xml.isEndElement()) {
            if (xml.name() == QLatin1String("rPh"))
                --phonetic;
            else if (xml.name() == end)
                break;
        }
    }
    return unescapeOoxml(text);
}

// Column number (0-based) of a cell reference such as "AB12"; -1 when none.
int columnOf(QStringView ref) {
    int column = 0;
    qsizetype i = 0;
    // Letters add up in base 26 with A = 1: "AB12" gives 1*26 + 2 = 28, returned as 27. Stopping
    // past kMaxColumns keeps a long run of letters from overflowing.
    for (; i < ref.size() && ref.at(i).isLetter(); ++i) {
        column = column * 26 + (ref.at(i).toUpper().unicode() - u'A' + 1);
        if (column > kMaxColumns)
            return -1;
    }
    // A reference without letters, such as "12" or an empty one, gives -1, and the caller counts
    // on from the previous column.
    return i == 0 ? -1 : column - 1;
}

// "xl/worksheets/sheet1.xml" from a target relative to the workbook's folder.
QString partPath(const QString& target) {
    // A leading slash means a path from the package root; anything else is relative to xl/, with
    // "../" resolved by cleanPath, so "worksheets/sheet1.xml" becomes "xl/worksheets/sheet1.xml".
    if (target.startsWith(QLatin1Char('/')))
        return target.mid(1);
    return QDir::cleanPath(QStringLiteral("xl/") + target);
}

// What readWorkbook finds: the chosen sheet's part, every sheet name for error messages, the date
// system, and default part names kept when the relationships name no shared strings or styles.
struct Workbook {
    QString sheetPart;
    QStringList sheetNames;
    QString sharedStringsPart = QStringLiteral("xl/sharedStrings.xml");
    QString stylesPart = QStringLiteral("xl/styles.xml");
    bool date1904 = false;
};

void checkXml(const QXmlStreamReader& xml, const QString& shown) {
    if (xml.hasError())
        throw db::DbError(QStringLiteral("无法读取Excel文件“%1”：文件已损坏（%2）。")
                              .arg(shown, xml.errorString()));
}

Workbook readWorkbook(const std::function<QByteArray(const QString&)>& part, const QString& shown,
                      const QString& sheet) {
    Workbook book;
    QString sheetId;
    {
        const QByteArray bytes = part(QStringLiteral("xl/workbook.xml"));
        if (bytes.isEmpty())
            throw db::DbError(
                QStringLiteral("无法读取Excel文件“%1”：文件已损坏或不是Excel工作簿。").arg(shown));
        QXmlStreamReader xml(bytes);
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("workbookPr")) {
                const QString v = attribute(xml, QLatin1String("date1904"));
                // The date system shifts serial dates; both "1" and "true", the XML spellings of
                // true, are accepted.
                book.date1904 = v == QLatin1String("1") || v == QLatin1String("true");
            } else if (xml.name() == QLatin1String("sheet")) {
                const QString name = attribute(xml, QLatin1String("name"));
                book.sheetNames.append(name);
                // The first case-insensitive match wins, while every name is still collected for
                // the message; the id is the relationship id, found by its local name whatever its
                // prefix.
                if (sheetId.isEmpty() && name.compare(sheet, Qt::CaseInsensitive) == 0)
                    sheetId = attribute(xml, QLatin1String("id"));
            }
        }
        checkXml(xml, shown);
    }
    if (sheetId.isEmpty()) {
        QString text = QStringLiteral("Excel文件“%1”中没有名为“%2”的工作表").arg(shown, sheet);
        throw db::DbError(book.sheetNames.isEmpty()
                              ? text + QStringLiteral("，文件中没有工作表。")
                              : text + QStringLiteral("，文件中的工作表是：%1。请把订单所在的工作表"
                                                      "重命名为%2。")
                                           .arg(book.sheetNames.join(QStringLiteral("、")), sheet));
    }
    QXmlStreamReader xml(part(QStringLiteral("xl/_rels/workbook.xml.rels")));
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement() || xml.name() != QLatin1String("Relationship"))
            continue;
        const QString target = partPath(attribute(xml, QLatin1String("Target")));
        const QString type = attribute(xml, QLatin1String("Type"));
        // The sheet's relationship is matched by Id first, so it is never taken for shared strings
        // or styles; other relationships replace the default part names only when their Type ends
        // as shown.
        if (attribute(xml, QLatin1String("Id")) == sheetId)
            book.sheetPart = target;
        else if (type.endsWith(QLatin1String("/sharedStrings")))
            book.sharedStringsPart = target;
        else if (type.endsWith(QLatin1String("/styles")))
            book.stylesPart = target;
    }
    checkXml(xml, shown);
    // A sheet listed in workbook.xml without a matching relationship is treated as damage.
    if (book.sheetPart.isEmpty())
        throw db::DbError(
            QStringLiteral("无法读取Excel文件“%1”的工作表“%2”：文件已损坏。").arg(shown, sheet));
    return book;
}

template <typename Xml> QStringList sharedStringsFrom(Xml& xml) {
    QStringList strings;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("si"))
            strings.append(richText(xml));
    }
    return strings;
}

// Both parts are optional: a workbook of numbers and inline strings has no
// shared strings, and some writers leave out the styles. Missing reads as empty.
QStringList readSharedStrings(const QByteArray& bytes, const QString& shown) {
    if (bytes.isEmpty())
        return {};
    PlainXmlReader plain(bytes);
    QStringList strings = sharedStringsFrom(plain);
    // When PlainXmlReader meets input it does not support, its strings are dropped and the whole
    // part is parsed again with QXmlStreamReader, whose errors are checked.
    if (!plain.unsupported())
        return strings;
    QXmlStreamReader xml(bytes);
    strings = sharedStringsFrom(xml);
    checkXml(xml, shown);
    return strings;
}

// Per cell style (the s attribute), whether it shows a date.
QList<bool> readDateStyles(const QByteArray& bytes, const QString& shown) {
    QList<bool> dateStyles;
    if (bytes.isEmpty())
        return dateStyles; // every cell in the default number format
    // Maps custom format ids to whether they show a date; ids not defined here fall back to the
    // built-in date formats.
    QHash<int, bool> customDate;
    QXmlStreamReader xml(bytes);
    // Only <xf> inside <cellXfs> count: cellStyleXfs holds xf elements too, and counting them
    // would shift the style index.
    bool cellXfs = false;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            if (xml.name() == QLatin1String("numFmt")) {
                customDate.insert(attribute(xml, QLatin1String("numFmtId")).toInt(),
                                  isDateFormatCode(attribute(xml, QLatin1String("formatCode"))));
            } else if (xml.name() == QLatin1String("cellXfs")) {
                cellXfs = true;
            } else if (cellXfs && xml.name() == QLatin1String("xf")) {
                const int id = attribute(xml, QLatin1String("numFmtId")).toInt();
                // The list index is the style index a cell's s attribute refers to: the third xf
                // is style 2.
                dateStyles.append(customDate.contains(id) ? customDate.value(id)
                                                          : isBuiltinDateFormat(id));
            }
        } else if (xml.isEndElement() && xml.name() == QLatin1String("cellXfs")) {
            cellXfs = false;
        }
    }
    checkXml(xml, shown);
    return dateStyles;
}

// A cell's t attribute; anything else is a number.
enum class CellType { Number, Shared, Inline, Text, Boolean, Error };

CellType cellType(QStringView t) {
    if (t == QLatin1String("s"))
        return CellType::Shared;
    if (t == QLatin1String("inlineStr"))
        return CellType::Inline;
    // Formula string results and ISO date cells are taken as text.
    if (t == QLatin1String("str") || t == QLatin1String("d"))
        return CellType::Text;
    if (t == QLatin1String("b"))
        return CellType::Boolean;
    if (t == QLatin1String("e"))
        return CellType::Error;
    // No t attribute, or "n", reads as a number.
    return CellType::Number;
}

// Text that is not a number is kept as text, and empty text becomes null. A date-styled number
// becomes its date text when serialDateText gives one; otherwise whole numbers become integers, so
// "42" gives 42 while "1.5" stays 1.5.
QVariant numberCell(const QString& text, bool date, bool date1904) {
    bool ok = false;
    const double d = text.trimmed().toDouble(&ok);
    if (!ok)
        return text.isEmpty() ? QVariant() : QVariant(text);
    if (date) {
        const QString t = serialDateText(d, date1904);
        if (!t.isEmpty())
            return t;
    }
    if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.0e18)
        return QVariant(static_cast<qlonglong>(d));
    return QVariant(d);
}

// Calls f with a lookup of the current start element's attributes by local
// name; QXmlStreamReader's list is let go before the next token, so that the
// reader need not copy it.
template <typename F> auto withAttributes(const QXmlStreamReader& xml, F f) {
    const QXmlStreamAttributes attributes = xml.attributes();
    return f([&](QLatin1StringView name) { return attributeIn(attributes, name); });
}

template <typename F> auto withAttributes(const PlainXmlReader& xml, F f) {
    // PlainXmlReader looks attributes up itself, so no list is held.
    return f([&](QLatin1StringView name) { return xml.attribute(name); });
}

// The cells of a sheet part by row number and column; rows may be missing.
template <typename Xml>
void readSheetCells(Xml& xml, const QStringList& shared, const QList<bool>& dateStyles,
                    bool date1904, SheetCells* cells) {
    // row and column carry over, so rows and cells without an r attribute take the next position.
    qint64 row = 0;
    int column = -1;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("row")) {
            const qint64 r = withAttributes(xml, [](const auto& attribute) {
                return attribute(QLatin1String("r")).toLongLong();
            });
            // Rows count from 1; a missing or non-positive r continues from the previous row.
            row = r > 0 ? r : row + 1;
            column = -1;
            // Reading of the sheet stops entirely at the first row past the limit.
            if (row > kMaxRows)
                break;
            continue;
        }
        if (xml.name() != QLatin1String("c"))
            continue;
        CellType type = CellType::Number;
        int style = 0;
        const bool inSheet = withAttributes(xml, [&](const auto& attribute) {
            const int c = columnOf(attribute(QLatin1String("r")));
            column = c >= 0 ? c : column + 1;
            // Cells outside the grid are skipped, including any before the first <row>, where row
            // is still 0.
            if (column >= kMaxColumns || row <= 0)
                return false;
            type = cellType(attribute(QLatin1String("t")));
            style = attribute(QLatin1String("s")).toInt();
            return true;
        });
        if (!inSheet)
            continue;
        QString v;
        bool haveV = false;
        QString inlineText;
        // Reads up to the cell's end: <v> gives the stored value or a formula's cached result, and
        // <is> gives inline text; <f> is skipped, so formulas are never evaluated.
        while (!xml.atEnd()) {
            xml.readNext();
            if (xml.isEndElement() && xml.name() == QLatin1String("c"))
                break;
            if (!xml.isStartElement())
                continue;
            if (xml.name() == QLatin1String("v")) {
                v = xml.readElementText();
                haveV = true;
            } else if (xml.name() == QLatin1String("is")) {
                inlineText = richText(xml);
                haveV = true;
            } else if (xml.name() == QLatin1String("f")) {
                xml.skipCurrentElement();
            }
        }
        // A cell with neither <v> nor <is>, holding only a style or a formula, is left out.
        if (!haveV)
            continue;
        QVariant value;
        switch (type) {
        case CellType::Shared: {
            bool ok = false;
            const int index = v.trimmed().toInt(&ok);
            // A missing or out-of-range shared-string index leaves the value null, so the cell is
            // left out.
            if (ok && index >= 0 && index < shared.size())
                value = shared.at(index);
            break;
        }
        case CellType::Inline:
            value = inlineText;
            break;
        case CellType::Text:
            value = unescapeOoxml(v);
            break;
        case CellType::Boolean:
            // TRUE is stored as the integer 1; anything but "1" gives 0.
            value = QVariant(qlonglong(v.trimmed() == QLatin1String("1") ? 1 : 0));
            break;
        case CellType::Error:
            continue; // an error reads as empty
        case CellType::Number:
            // A style index outside the list, which is every index when styles.xml is absent,
            // reads as not a date.
            value = numberCell(v, style >= 0 && style < dateStyles.size() && dateStyles.at(style),
                               date1904);
            break;
        }
        // Null values leave no entry in cells.
        if (value.isNull())
            continue;
        cells->set(row, column, value);
    }
}

} // namespace

db::ExternalTable readXlsxParts(const std::function<QByteArray(const QString&)>& part,
                                const QString& shown, const QString& sheet,
                                const db::ColumnFilter& wanted) {
    // The workbook is read first because it names the other three parts.
    const Workbook book = readWorkbook(part, shown, sheet);
    const QStringList shared = readSharedStrings(part(book.sharedStringsPart), shown);
    const QList<bool> dateStyles = readDateStyles(part(book.stylesPart), shown);
    const QByteArray sheetBytes = part(book.sheetPart);
    // Unlike the shared strings and styles, the sheet part must be present and non-empty.
    if (sheetBytes.isEmpty())
        throw db::DbError(
            QStringLiteral("无法读取Excel文件“%1”的工作表“%2”：文件已损坏。").arg(shown, sheet));

    SheetCells cells;
    PlainXmlReader plain(sheetBytes);
    readSheetCells(plain, shared, dateStyles, book.date1904, &cells);
    // cells is reset before the second pass because the first may already have stored part of the
    // sheet.
    if (plain.unsupported()) {
        cells = SheetCells();
        QXmlStreamReader xml(sheetBytes);
        readSheetCells(xml, shared, dateStyles, book.date1904, &cells);
        checkXml(xml, shown);
    }
    return tableFromCells(std::move(cells), wanted);
}

db::ExternalTable readXlsxSheet(const QString& path, const QString& sheet,
                                const db::ColumnFilter& wanted) {
    const QString shown = QDir::toNativeSeparators(path);
    QuaZip zip(path);
    // Input that is not a zip fails here with the not-a-workbook message.
    if (!zip.open(QuaZip::mdUnzip))
        throw db::DbError(
            QStringLiteral("无法读取Excel文件“%1”：文件已损坏或不是Excel工作簿。").arg(shown));
    const auto part = [&](const QString& name) -> QByteArray {
        // Part names match without regard to case; a part that is absent or cannot be opened gives
        // empty bytes, which callers treat as missing.
        if (!zip.setCurrentFile(name, QuaZip::csInsensitive))
            return {};
        QuaZipFile file(&zip);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QByteArray bytes;
        char buffer[65536];
        for (;;) {
            const qint64 n = file.read(buffer, sizeof buffer);
            // A read of zero or less ends the part, and whatever was read so far is returned.
            if (n <= 0)
                break;
            // Checked on unpacked size before appending, so bytes never grows past 512 MiB however
            // small the compressed part is.
            if (bytes.size() + n > kMaxPartBytes)
                throw db::DbError(
                    QStringLiteral("无法读取Excel文件“%1”：文件中的“%2”过大。").arg(shown, name));
            bytes.append(buffer, n);
        }
        return bytes;
    };
    return readXlsxParts(part, shown, sheet, wanted);
}

} // namespace tolvi
