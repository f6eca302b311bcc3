// The .xlsx export as the assembled program runs it, with every library it
// links (QuaZip among them), read back by python3-xlrd and by the program's
// own .xlsx reader; and the sheet writer's cells round-tripped through that
// reader.
#include "app/MainForm.h"
#include "app/ProgramFixture.h"
#include "data/Schema.h"
#include "export/XlrdReadBack.h"
#include "grid/XlsxSheetWriter.h"
#include "import/XlsxSheet.h"

#include <QFileInfo>
#include <QTest>

using namespace tolvi;

namespace {

// The row of table whose first cell is first; -1 when none.
int rowStarting(const db::ExternalTable& table, const QVariant& first) {
    // Rows with no cells are skipped, so first() is only called on a non-empty row.
    for (size_t i = 0; i < table.rows.size(); ++i)
        if (!table.rows[i].isEmpty() && table.rows[i].first() == first)
            return int(i);
    return -1;
}

} // namespace

class TestXlsx : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void longListIsExportedAsXlsxByTheProgram();
    void writtenCellsReadBack_data();
    void writtenCellsReadBack();
};

void TestXlsx::longListIsExportedAsXlsxByTheProgram() {
    test::Program p;
    // The recursive CTE makes 66000 rows, more than the 65536 rows an .xls sheet can hold. Column
    // c carries <A&B> to exercise XML escaping, and [2] is x*0.25.
    p.dm->ADOConnection1->execBound(
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE "
                       "x<66000) INSERT INTO data (a,b,c,d,[1],[2]) SELECT '收件人'||x, "
                       "'138'||x, '广西壮族自治区 南宁市 <A&B>'||x||'号', '申通快递', x, "
                       "x*0.25 FROM n"),
        {});
    QVERIFY(p.login(kSuperAdministrator, kInitialPassword));
    p.main->showAllRecords();
    const QString xls = p.env.path(QStringLiteral("清单.xls"));
    p.env.platform()->fileNames.enqueue(xls);
    // The Yes answer picks .xlsx, and the program writes to the chosen name plus an "x". Exactly
    // one message box is expected.
    p.env.platform()->answers.enqueue(MsgButton::Yes); // write .xlsx instead
    p.main->action(QStringLiteral("导出Excel"))->trigger();
    const QString xlsx = xls + QLatin1Char('x');
    QCOMPARE(p.env.platform()->messages.size(), 1);
    QVERIFY(QFileInfo(xlsx).size() > 0);
    QCOMPARE(p.env.platform()->openedUrls.last(), QUrl::fromLocalFile(xlsx));

    const test::XlrdSheet sheet = test::readWithXlrd(xlsx);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    // 66000 data rows plus the title and heading rows make more than 66000 rows.
    QVERIFY2(sheet.rows > 66000, qPrintable(QString::number(sheet.rows)));
    QCOMPARE(sheet.text(0, 3), QStringLiteral("快递单打印清单"));
    QStringList all;
    // sheet.cells maps to JSON arrays. Only the string values are gathered, so numeric cells are
    // ignored here.
    for (auto it = sheet.cells.begin(); it != sheet.cells.end(); ++it)
        for (const QJsonValue& v : it.value().toArray())
            if (v.isString())
                all << v.toString();
    // "13865999" is '138'||65999, the phone text of the second-to-last row.
    for (const QString& expected :
         {QStringLiteral("收件人1"), QStringLiteral("收件人66000"),
          QStringLiteral("广西壮族自治区 南宁市 <A&B>66000号"), QStringLiteral("13865999")})
        QVERIFY2(all.contains(expected), qPrintable(expected));

    // The program's own reader takes it back, the row's texts and numbers
    // in their columns.
    const db::ExternalTable table = readXlsxSheet(xlsx, QStringLiteral("Sheet1"));
    const int row = rowStarting(table, QStringLiteral("收件人65999"));
    QVERIFY(row >= 0);
    const QList<QVariant> cells = table.rows[size_t(row)];
    QVERIFY2(cells.contains(QVariant(QStringLiteral("广西壮族自治区 南宁市 <A&B>65999号"))),
             qPrintable(QVariant(cells).toStringList().join(u'|')));
    // Column [1] must read back as a 64-bit integer, and [2] as the double 16499.75 (65999 ×
    // 0.25).
    QVERIFY(cells.contains(QVariant(qlonglong(65999))));
    QVERIFY(cells.contains(QVariant(65999 * 0.25)));
}

void TestXlsx::writtenCellsReadBack_data() {
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("read");
    QTest::newRow("Chinese") << QStringLiteral("浙江省杭州市西湖区文三路１２号（请勿放驿站）")
                             << QStringLiteral("浙江省杭州市西湖区文三路１２号（请勿放驿站）");
    QTest::newRow("markup") << QStringLiteral("<b>&amp;\"'") << QStringLiteral("<b>&amp;\"'");
    QTest::newRow("spaces and line breaks")
        << QStringLiteral("  两端空格\r\n第二行\t ") << QStringLiteral("  两端空格\r\n第二行\t ");
    // U+0001, U+FFFF and the lone surrogate U+D800 cannot appear in XML. They are dropped, leaving
    // "ab".
    QTest::newRow("characters XML forbids")
        << QStringLiteral("a") + QChar(0x1) + QChar(0xFFFF) + QChar(0xD800) + QStringLiteral("b")
        << QStringLiteral("ab");
    QTest::newRow("outside the basic plane") << QStringLiteral("𠀀😀") << QStringLiteral("𠀀😀");
    // Spreadsheet XML uses _xHHHH_ as a character escape. This literal text must come back as
    // typed, not as a carriage return.
    QTest::newRow("looks like an escape") << QStringLiteral("_x000D_") << QStringLiteral("_x000D_");
}

void TestXlsx::writtenCellsReadBack() {
    QFETCH(QString, written);
    QFETCH(QString, read);
    test::TestEnv env;
    const QString path = env.path(QStringLiteral("cells.xlsx"));
    {
        grid::XlsxSheetWriter w(path);
        w.text(0, 0, QStringLiteral("文本"));
        w.text(0, 1, QStringLiteral("整数"));
        w.text(0, 2, QStringLiteral("小数"));
        w.text(0, 3, QStringLiteral("空"));
        w.text(0, 4, QStringLiteral("末列"));
        w.text(1, 0, written);
        // 13800001111 does not fit in 32 bits, so this checks that 64-bit integers survive the
        // round trip.
        w.integer(1, 1, 13800001111);
        w.number(1, 2, -0.1);
        w.blank(1, 3);
        // A text cell after the blank one shows that the blank does not shift later columns.
        w.text(1, 4, QStringLiteral("末"));
        QVERIFY(w.ok());
        QVERIFY(w.close());
    }
    const db::ExternalTable table = readXlsxSheet(path, QStringLiteral("Sheet1"));
    // Row 0 becomes the column titles, which leaves a single data row.
    QCOMPARE(table.columns,
             (QStringList{QStringLiteral("文本"), QStringLiteral("整数"), QStringLiteral("小数"),
                          QStringLiteral("空"), QStringLiteral("末列")}));
    QCOMPARE(table.rows.size(), size_t(1));
    const QList<QVariant> row = table.rows.front();
    QCOMPARE(row.size(), 5);
    QCOMPARE(row.at(0).toString(), read);
    QCOMPARE(row.at(1), QVariant(qlonglong(13800001111)));
    QCOMPARE(row.at(2), QVariant(-0.1));
    QVERIFY(row.at(3).isNull());
    QCOMPARE(row.at(4).toString(), QStringLiteral("末"));

    // A second reader, xlrd, must see the same cleaned text.
    const test::XlrdSheet sheet = test::readWithXlrd(path);
    QVERIFY2(sheet.error.isEmpty(), qPrintable(sheet.error));
    QCOMPARE(sheet.text(1, 0), read);
}

QTEST_MAIN(TestXlsx)
#include "tst_xlsx.moc"
