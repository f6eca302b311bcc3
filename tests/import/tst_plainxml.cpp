// The fast reader of sheet XML against QXmlStreamReader: where it reads a
// part, it must read it as Qt does; where Qt finds a fault, it must give up.

#include "import/PlainXmlReader.h"

#include <QTest>
#include <quazip.h>
#include <quazipfile.h>

using namespace tolvi;

namespace {

// Looks an attribute up by name among those Qt parsed; an absent attribute gives an empty string.
QString qtAttribute(const QXmlStreamReader& xml, QLatin1StringView name) {
    const QXmlStreamAttributes attributes = xml.attributes();
    for (const QXmlStreamAttribute& a : attributes)
        if (a.name() == name)
            return a.value().toString();
    return {};
}

// Gives the fast reader the same call shape as qtAttribute, so walk takes either one as its second
// argument.
QString plainAttribute(const PlainXmlReader& xml, QLatin1StringView name) {
    return xml.attribute(name);
}

// What the .xlsx reader sees of a part: elements, the attributes it looks up,
// the text of <v> and <t>; <f> skipped.
template <typename Xml, typename Attribute> QStringList walk(Xml& xml, Attribute attribute) {
    QStringList seen;
    // Qt's atEnd also turns true once an error stops reading, so a faulty part ends the walk early
    // rather than looping.
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isEndElement()) {
            seen.append(QLatin1Char('/') + xml.name().toString());
            continue;
        }
        if (!xml.isStartElement())
            continue;
        QString line = QLatin1Char('<') + xml.name().toString();
        // Each start element lists the same four attributes, absent ones as empty, so a difference
        // in any of them changes that line.
        for (const char* name : {"r", "t", "s", "space"})
            line += QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') +
                    attribute(xml, QLatin1StringView(name));
        seen.append(line);
        // readElementText leaves the reader on the end element and the next readNext steps past
        // it, so no "/v" or "/t" entry follows these; IncludeChildElements joins text from nested
        // elements instead of failing on them, and skipping <f> keeps formula text out of the
        // list.
        if (xml.name() == QLatin1String("v"))
            seen.append(QStringLiteral("v:") + xml.readElementText());
        else if (xml.name() == QLatin1String("t"))
            seen.append(QStringLiteral("t:") +
                        xml.readElementText(QXmlStreamReader::IncludeChildElements));
        else if (xml.name() == QLatin1String("f"))
            xml.skipCurrentElement();
    }
    return seen;
}

// The root declares the mc and x14ac prefixes, so attributes such as x14ac:dyDescent in the rows
// resolve; without the declaration they would be prefix faults.
const char kSheetStart[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n"
    "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
    "xmlns:mc=\"http://schemas.openxmlformats.org/markup-compatibility/2006\" "
    "mc:Ignorable=\"x14ac\" xmlns:x14ac=\"http://schemas.microsoft.com/office/"
    "spreadsheetml/2009/9/ac\"><sheetData>";

// Wraps the given rows in sheetData and closes the root, giving a complete document.
QByteArray sheet(const QByteArray& rows) {
    return kSheetStart + rows + "</sheetData></worksheet>";
}

} // namespace

class TestPlainXml : public QObject {
    Q_OBJECT
private slots:
    void readsAsQtDoes_data();
    void readsAsQtDoes();
    void readsLibreOfficeParts();
};

void TestPlainXml::readsAsQtDoes_data() {
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("plain"); // the fast reader reads it itself
    QTest::addColumn<bool>("fault"); // Qt reports a fault

    // What spreadsheet programs write.
    QTest::newRow("cells")
        << sheet("<row r=\"1\" spans=\"1:3\" x14ac:dyDescent=\"0.25\">"
                 "<c r=\"A1\" t=\"s\"><v>0</v></c><c r=\"B1\" s=\"2\"><v>12.5</v></c>"
                 "<c r=\"C1\" s=\"1\"/></row>"
                 "<row r=\"3\"><c r=\"A3\" t=\"str\"><f>A1&amp;\"x\"</f>"
                 "<v>订单 &lt;1&gt;</v></c>"
                 "<c r=\"B3\" t=\"inlineStr\"><is><t>张三</t></is></c></row>")
        << true << false;
    // Rich text runs, a preserved-space run, decimal and hexadecimal character references, a
    // phonetic run, line breaks in text and an empty <t/>.
    QTest::newRow("shared strings")
        << QByteArray("<?xml version='1.0' encoding='utf-8'?>\n<sst count=\"3\"><si><t>广东省"
                      "</t></si><si><r><rPr><b/></rPr><t xml:space=\"preserve\"> 3581 </t></r>"
                      "<r><t>&#20013;&#x6587;</t></r><rPh sb=\"0\"><t>ヨミ</t></rPh></si>"
                      "<si><t>a\r\nb\rc&#13;d&quot;&apos;</t></si><si><t/></si></sst>")
        << true << false;
    // Attribute values are normalised: the tab becomes a space and the CRLF a single space, so r
    // reads " 2 ", while the &#10; reference stays a real line break before the s.
    QTest::newRow("attribute white space") << sheet("<row r=\"\t2\r\n\"><c r=\" B2\" t=\"&#10;s\">"
                                                    "<v>1</v></c></row>")
                                           << true << false;
    // Spaces around '=', single quotes, and "]]" not followed by '>', which is allowed in text.
    QTest::newRow("no declaration, single quotes")
        << QByteArray("<sst><si><t a = 'x'>1 &gt; 0 ]]</t></si></sst>\n") << true << false;
    // A character outside the Basic Multilingual Plane: four bytes in UTF-8, a surrogate pair in
    // QString.
    QTest::newRow("supplementary character")
        << QByteArray("<sst><si><t>𠀋</t></si></sst>") << true << false;

    // Faults Qt reports: the fast reader must not read past them.
    const std::pair<const char*, QByteArray> faults[] = {
        {"tag mismatch", sheet("<row><c></row></c>")},
        {"undeclared element prefix", sheet("<x:row/>")},
        {"undeclared attribute prefix", sheet("<row y:r=\"1\"/>")},
        {"attribute twice", sheet("<row r=\"1\" r=\"2\"/>")},
        {"attribute twice by namespace",
         "<a xmlns:p=\"u\" xmlns:q=\"u\"><b p:r=\"1\" q:r=\"2\"/></a>"},
        {"empty prefix declaration", "<a xmlns:p=\"\"/>"},
        {"cdata end in text", "<a>]]></a>"},
        {"bad character reference", "<a>&#0;</a>"},
        {"non-character reference", "<a>&#xFFFE;</a>"},
        {"undeclared entity", "<a>&nbsp;</a>"},
        {"control character", QByteArray("<a>\x01</a>")},
        {"bad UTF-8", QByteArray("<a>\xff</a>")},
        {"surrogate in UTF-8", QByteArray("<a>\xed\xa0\x80</a>")},
        {"text after the root", "<a/>x"},
        {"second root", "<a/><b/>"},
        {"unclosed root", "<a><b/>"},
        {"empty", ""},
        {"element in a value", sheet("<row><c><v>1<b/></v></c></row>")},
        {"no space between attributes", "<a r=\"1\"t=\"2\"/>"},
        {"less-than in attribute", "<a r=\"<\"/>"},
        {"unquoted attribute", "<a r=1/>"},
        {"bad version", "<?xml version=\"2.0\"?><a/>"},
    };
    // Each fault row expects the fast reader to decline, so the list it walked is never compared.
    for (const auto& [name, xml] : faults)
        QTest::newRow(name) << xml << false << true;

    // Left to Qt though well formed.
    QTest::newRow("comment") << sheet("<!-- x --><row/>") << false << false;
    QTest::newRow("cdata") << QByteArray("<sst><si><t><![CDATA[<1>]]></t></si></sst>") << false
                           << false;
    QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF<a/>") << false << false;
    // The lone byte is valid in the declared single-byte encoding but not as UTF-8.
    QTest::newRow("other encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                                  "<a>\xe9</a>")
                                    << false << false;
    QTest::newRow("processing instruction") << QByteArray("<a><?x y?></a>") << false << false;
    // U+0085 encoded in two UTF-8 bytes: Qt accepts it, but the fast reader still declines.
    QTest::newRow("C1 control") << QByteArray("<a>\xc2\x85</a>") << false << false;
}

void TestPlainXml::readsAsQtDoes() {
    QFETCH(QByteArray, xml);
    QFETCH(bool, plain);
    QFETCH(bool, fault);
    QXmlStreamReader qt(xml);
    // Qt's error flag is only known after the walk, so the list is built first and the flag
    // checked afterwards.
    const QStringList expected = walk(qt, qtAttribute);
    PlainXmlReader fast(xml);
    const QStringList seen = walk(fast, plainAttribute);
    QCOMPARE(qt.hasError(), fault);
    // unsupported() is read after the walk because the fast reader may decide part-way through a
    // part.
    QCOMPARE(!fast.unsupported(), plain);
    // A declined part has no list worth comparing; only parts the fast reader claims must match
    // Qt's walk exactly.
    if (!fast.unsupported())
        QCOMPARE(seen, expected);
}

// A workbook a spreadsheet program saved is read without falling back.
void TestPlainXml::readsLibreOfficeParts() {
    QuaZip zip(QStringLiteral(TOLVI_SOURCE_DIR "/tests/fixtures/import/libreoffice/shop.xlsx"));
    QVERIFY(zip.open(QuaZip::mdUnzip));
    // The two kinds of part the walk models: a worksheet and the shared string table.
    for (const char* part : {"xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"}) {
        QVERIFY(zip.setCurrentFile(QLatin1String(part)));
        QuaZipFile file(&zip);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray xml = file.readAll();
        file.close();
        QXmlStreamReader qt(xml);
        const QStringList expected = walk(qt, qtAttribute);
        QVERIFY(!qt.hasError());
        PlainXmlReader fast(xml);
        const QStringList seen = walk(fast, plainAttribute);
        // The part name is printed if the fast reader declines.
        QVERIFY2(!fast.unsupported(), part);
        QCOMPARE(seen, expected);
        // Keeps a nearly empty part from making the comparison pass trivially.
        QVERIFY(expected.size() > 20);
    }
}

QTEST_GUILESS_MAIN(TestPlainXml)
#include "tst_plainxml.moc"
