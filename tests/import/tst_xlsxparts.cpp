// An .xlsx without its optional parts (shared strings, styles) is read, not
// refused as damaged: a workbook of numbers and inline strings needs neither.
#include "import/XlsxSheet.h"
#include "support/TestEnv.h"

#include <QTest>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>

using namespace tolvi;

namespace {

// SpreadsheetML main namespace, used by the workbook, sheet, shared strings and styles parts.
const char kMain[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
// Relationships namespace; each relationship type is this URI followed by a suffix.
const char kRel[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// A one-sheet workbook of the given sheet XML and the optional parts asked for.
bool writeWorkbook(const QString& path, const QByteArray& sheetData, bool shared, bool styles) {
    // The worksheet relationship is always present. Optional ones are appended below, and the
    // element is closed only once the parts list is complete.
    QByteArray rels = QByteArray("<Relationships xmlns=\"http://schemas.openxmlformats.org/package/"
                                 "2006/relationships\"><Relationship Id=\"rId1\" Type=\"") +
                      kRel + "/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    QList<std::pair<QString, QByteArray>> parts{
        {"[Content_Types].xml",
         "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/></Types>"},
        {"xl/workbook.xml", QByteArray("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRel +
                                "\"><sheets><sheet name=\"订单\" sheetId=\"1\" r:id=\"rId1\"/>"
                                "</sheets></workbook>"},
        {"xl/worksheets/sheet1.xml", QByteArray("<worksheet xmlns=\"") + kMain + "\"><sheetData>" +
                                         sheetData + "</sheetData></worksheet>"}};
    // The shared strings part and its relationship are added together, holding one string at index
    // 0.
    if (shared) {
        rels += QByteArray("<Relationship Id=\"rId2\" Type=\"") + kRel +
                "/sharedStrings\" Target=\"sharedStrings.xml\"/>";
        parts.append({"xl/sharedStrings.xml",
                      QByteArray("<sst xmlns=\"") + kMain + "\"><si><t>共享</t></si></sst>"});
    }
    // Style index 1 uses number format 14, a built-in date format in SpreadsheetML, so a cell with
    // s="1" can read as a date only when this part exists.
    if (styles) {
        rels += QByteArray("<Relationship Id=\"rId3\" Type=\"") + kRel +
                "/styles\" Target=\"styles.xml\"/>";
        parts.append({"xl/styles.xml", QByteArray("<styleSheet xmlns=\"") + kMain +
                                           "\"><cellXfs count=\"2\"><xf numFmtId=\"0\"/>"
                                           "<xf numFmtId=\"14\"/></cellXfs></styleSheet>"});
    }
    // Added last, because rels depends on which optional parts were asked for.
    parts.append({"xl/_rels/workbook.xml.rels", rels + "</Relationships>"});
    QuaZip zip(path);
    if (!zip.open(QuaZip::mdCreate))
        return false;
    for (const auto& [name, bytes] : parts) {
        QuaZipFile f(&zip);
        // A short write counts as a failure, just as a failed open does.
        if (!f.open(QIODevice::WriteOnly, QuaZipNewInfo(name)) || f.write(bytes) != bytes.size())
            return false;
        f.close();
    }
    zip.close();
    // Errors in finishing the archive show only after close, so success is judged here.
    return zip.getZipError() == 0;
}

} // namespace

class TestXlsxParts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void optionalPartsMayBeMissing_data() {
        QTest::addColumn<bool>("shared");
        QTest::addColumn<bool>("styles");
        QTest::newRow("neither") << false << false;
        QTest::newRow("no shared strings") << false << true;
        QTest::newRow("no styles") << true << false;
    }
    void optionalPartsMayBeMissing() {
        QFETCH(bool, shared);
        QFETCH(bool, styles);
        test::TestEnv env;
        const QString path = env.path(QStringLiteral("orders.xlsx"));
        // Row 1 is the header that becomes the column names. Row 2 mixes an inline string with the
        // number 45000 under style 1.
        QByteArray cells = "<row r=\"1\"><c r=\"A1\" t=\"inlineStr\"><is><t>收件人</t></is></c>"
                           "<c r=\"B1\" t=\"inlineStr\"><is><t>件数</t></is></c></row>"
                           "<row r=\"2\"><c r=\"A2\" t=\"inlineStr\"><is><t>王五</t></is></c>"
                           "<c r=\"B2\" s=\"1\"><v>45000</v></c></row>";
        // Cell A3 refers to shared string 0, so this row is added only when the shared strings
        // part exists.
        if (shared)
            cells +=
                "<row r=\"3\"><c r=\"A3\" t=\"s\"><v>0</v></c><c r=\"B3\"><v>2.5</v></c></row>";
        QVERIFY(writeWorkbook(path, cells, shared, styles));
        db::ExternalTable table;
        // Any exception means the reader refused the workbook, which none of these cases may do.
        try {
            table = readXlsxSheet(path, QStringLiteral("订单"));
        } catch (const std::exception& e) {
            QFAIL(e.what());
        }
        QCOMPARE(table.columns, (QStringList{QStringLiteral("收件人"), QStringLiteral("件数")}));
        QCOMPARE(table.rows.size(), size_t(shared ? 2 : 1));
        QCOMPARE(table.rows[0].at(0), QVariant(QStringLiteral("王五")));
        // Style 1 is a date format only where the styles say so.
        QCOMPARE(table.rows[0].at(1),
                 styles ? QVariant(QStringLiteral("2023-03-15")) : QVariant(qlonglong(45000)));
        if (shared) {
            QCOMPARE(table.rows[1].at(0), QVariant(QStringLiteral("共享")));
            QCOMPARE(table.rows[1].at(1), QVariant(2.5));
        }
    }
};

QTEST_MAIN(TestXlsxParts)
#include "tst_xlsxparts.moc"
