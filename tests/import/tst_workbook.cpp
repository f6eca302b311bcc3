// Reading the order report for the workbook reference: format by content,
// sheet lookup, and the shop's CSV habits.
#include "data/db/DbError.h"
#include "import/CsvTable.h"
#include "import/WorkbookLoader.h"
#include "import/XlsFormulas.h"
#include "platform/Gbk.h"
#include "support/TestEnv.h"

#include <QFile>
#include <QTest>

using namespace tolvi;

namespace {

// Resolves a fixture by its path in the source tree, independent of the working directory.
QString fixture(const QString& name) {
    return QStringLiteral(TOLVI_SOURCE_DIR "/tests/fixtures/import/") + name;
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // f closes when it leaves scope, so the bytes are on disk before the loader opens the path.
    f.write(bytes);
}

} // namespace

class TestWorkbook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void formatIsTakenFromContent_data();
    void formatIsTakenFromContent();
    void csvHabits_data();
    void csvHabits();
    void columnFilter();
    void formulaResults();
    void sheetCellsBecomeTable();
};

void TestWorkbook::formatIsTakenFromContent_data() {
    QTest::addColumn<QString>("source"); // fixture copied, or raw bytes after "bytes:"
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<QString>("error"); // empty: loads both orders
    // Sheet lookup ignores case: "BRIMVALE" finds the sheet named brimvale.
    QTest::newRow("sheet name in other case") << "orders.xls"
                                              << "a.xls"
                                              << "BRIMVALE"
                                              << "";
    // The .xls name does not decide the format; CSV content in the file is still read as CSV.
    QTest::newRow("csv saved as .xls") << "orders_gbk.csv"
                                       << "a.xls"
                                       << "brimvale"
                                       << "";
    // A CSV holds a single table, so the requested sheet name is not checked.
    QTest::newRow("csv with any sheet name") << "orders_utf8.csv"
                                             << "a.csv"
                                             << "Sheet1"
                                             << "";
    // The message names the sheet that was asked for.
    QTest::newRow("missing sheet") << "wrong_sheet.xls"
                                   << "a.xls"
                                   << "brimvale"
                                   << "没有名为“brimvale”的工作表";
    // The zip signature followed only by zero padding, which cannot be opened as a workbook.
    QTest::newRow("broken xlsx") << "bytes:PK\x03\x04"
                                 << "a.xlsx"
                                 << "brimvale"
                                 << "无法读取Excel文件";
    // The compound-file signature followed by junk must yield the same read error as a broken
    // .xlsx.
    QTest::newRow("damaged xls") << QString::fromLatin1(
                                        "bytes:\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1garbage")
                                 << "a.xls"
                                 << "brimvale"
                                 << "无法读取Excel文件";
    // An empty source copies nothing, so the path does not exist.
    QTest::newRow("missing file") << ""
                                  << "nothere.xls"
                                  << "brimvale"
                                  << "找不到文件";
}

void TestWorkbook::formatIsTakenFromContent() {
    QFETCH(QString, source);
    QFETCH(QString, name);
    QFETCH(QString, sheet);
    QFETCH(QString, error);
    test::TestEnv env;
    const QString path = env.path(name);
    // toLatin1 turns each char back into one byte, as fromLatin1 built them; "bytes:PK\x03\x04"
    // writes those 4 bytes plus 600 zeros, 604 in all.
    if (source.startsWith(QLatin1String("bytes:")))
        writeFile(path, source.mid(6).toLatin1() + QByteArray(600, '\0'));
    else if (!source.isEmpty())
        QVERIFY(QFile::copy(fixture(source), path));
    // A row passes either by loading when no error is expected or by throwing a DbError whose
    // message contains the expected text.
    try {
        const db::ExternalTable t = loadOrderSheet(path, sheet);
        QVERIFY2(error.isEmpty(), "loaded what should fail");
        // The address title may keep its trailing space or lose it; either form is accepted.
        QVERIFY(t.columns.contains(QStringLiteral("收货地址 ")) ||
                t.columns.contains(QStringLiteral("收货地址")));
        QCOMPARE(t.rows.size(), size_t(2));
        // The name column is found by its title, not by a fixed position.
        const int name = static_cast<int>(t.columns.indexOf(QStringLiteral("收货人姓名")));
        QCOMPARE(t.rows.at(1).at(name).toString(), QStringLiteral("李四"));
    } catch (const db::DbError& e) {
        // An unexpected throw fails here and prints the loader's message.
        QVERIFY2(!error.isEmpty() && e.message().contains(error), qPrintable(e.message()));
    }
}

void TestWorkbook::csvHabits_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QList<QVariantList>>("rows");
    // A default QVariant, the null an empty cell is expected to give.
    const QVariant null;
    // ="0035" unwraps to text and keeps its leading zeros; an apostrophe is dropped before the
    // digit-only mobile number but kept before plain text.
    QTest::newRow("order number, mobile, apostrophe in text")
        << QByteArray("\"a\",\"b\",\"c\"\n=\"0035\",'13925130165,'hello\n")
        << QStringList{"a", "b", "c"}
        << QList<QVariantList>{
               {QStringLiteral("0035"), QStringLiteral("13925130165"), QStringLiteral("'hello")}};
    // A quoted ="351" unwraps as well; quoted commas, doubled quotes and CRLF survive; blank lines
    // give no row, and a final "," with no line break gives no row either.
    QTest::newRow("quoted wrapper, blank lines, no final line break")
        << QByteArray("a,b\r\n\r\n\"=\"\"351\"\"\",\"x, \"\"y\"\"\r\nz\"\r\n\r\n,")
        << QStringList{"a", "b"}
        << QList<QVariantList>{{QStringLiteral("351"), QStringLiteral("x, \"y\"\r\nz")}};
    // The time is rewritten only under the payment-time title, which keeps its trailing space; the
    // same text under the remark title stays as written.
    QTest::newRow("times normalised only in time columns")
        << QByteArray("订单付款时间 ,备注\n2017/7/9 10:05,2017/7/9 10:05\n")
        << QStringList{QStringLiteral("订单付款时间 "), QStringLiteral("备注")}
        << QList<QVariantList>{
               {QStringLiteral("2017-07-09 10:05:00"), QStringLiteral("2017/7/9 10:05")}};
    // GBK bytes with tabs are detected without being told; the empty mobile field becomes null.
    QTest::newRow("tab separated gbk")
        << gbk::encode(QStringLiteral("收货人姓名\t联系手机\n张三\t\n"))
        << QStringList{QStringLiteral("收货人姓名"), QStringLiteral("联系手机")}
        << QList<QVariantList>{{QStringLiteral("张三"), null}};
}

void TestWorkbook::csvHabits() {
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, titles);
    QFETCH(QList<QVariantList>, rows);
    const db::ExternalTable t = csvTableFromBytes(bytes);
    QCOMPARE(t.columns, titles);
    QCOMPARE(t.rows.size(), size_t(rows.size()));
    for (qsizetype r = 0; r < rows.size(); ++r)
        QCOMPARE(t.rows.at(static_cast<size_t>(r)), rows.at(r));
}

// A statement names a few of a report's columns; the others may come back
// empty, but never change which rows there are.
void TestWorkbook::columnFilter() {
    const QString sparse = fixture(QStringLiteral("sparse_rows.xls"));
    const QString name = QStringLiteral("收货人姓名"), remark = QStringLiteral("订单备注");
    // only(title) accepts a column whose trimmed title equals title and ignores the index.
    const auto only = [](const QString& title) {
        return [title](int, const QString& t) { return t.trimmed() == title; };
    };

    db::ExternalTable t = loadOrderSheet(sparse, QStringLiteral("brimvale"), only(name));
    // Columns the filter rejects are still listed; only their values come back empty.
    QCOMPARE(t.columns, (QStringList{name, remark}));
    QCOMPARE(t.rows.size(), size_t(2)); // the remark-only order is still a row
    QCOMPARE(t.rows.at(0), (QVariantList{QStringLiteral("张三"), QVariant()}));
    // The second order has only a remark, which was not read, yet the row is kept with every value
    // null.
    QCOMPARE(t.rows.at(1), (QVariantList{QVariant(), QVariant()}));

    // Wanting nothing reads everything, as does no filter at all.
    const QList<QVariantList> all{{QStringLiteral("张三"), QVariant()},
                                  {QVariant(), QStringLiteral("只有备注")}};
    // A filter that matches no column reads every value, just like an empty ColumnFilter.
    for (const db::ColumnFilter& f :
         {db::ColumnFilter(only(QStringLiteral("无此列"))), db::ColumnFilter()}) {
        t = loadOrderSheet(sparse, QStringLiteral("brimvale"), f);
        QCOMPARE(t.rows.size(), size_t(2));
        for (size_t r = 0; r < 2; ++r)
            QCOMPARE(t.rows.at(r), all.at(qsizetype(r)));
    }

    // The shop's CSV the same way.
    const QByteArray csv = QStringLiteral("收货人姓名,订单备注\n张三,\n,只有备注\n").toUtf8();
    t = csvTableFromBytes(csv, only(name));
    QCOMPARE(t.rows.size(), size_t(2));
    QCOMPARE(t.rows.at(0), (QVariantList{QStringLiteral("张三"), QVariant()}));
    QCOMPARE(t.rows.at(1), (QVariantList{QVariant(), QVariant()}));
    // A CSV filter matching no column also reads everything, so the remark-only row keeps its
    // remark.
    t = csvTableFromBytes(csv, only(QStringLiteral("无此列")));
    QCOMPARE(t.rows.at(1), all.at(1));

    // The filter is asked by column index too (untitled columns are F1, F2...);
    // it may run in another process, so only its answers are seen here.
    t = loadOrderSheet(fixture(QStringLiteral("orders.xls")), QStringLiteral("brimvale"),
                       [](int c, const QString&) { return c == 12; });
    // Here the filter accepts column 12 by index alone; in orders.xls that column holds the
    // consignee name, and every other cell of row 1 comes back null.
    QCOMPARE(t.columns.at(12), name);
    QCOMPARE(t.rows.size(), size_t(2));
    for (qsizetype c = 0; c < t.columns.size(); ++c)
        QCOMPARE(t.rows.at(1).at(c), c == 12 ? QVariant(QStringLiteral("李四")) : QVariant());
}

namespace {

// Record type, then data length, each written low byte first, then the data: record(0x000A, {})
// gives the 4 bytes 0A 00 00 00.
QByteArray record(quint16 type, const QByteArray& data) {
    QByteArray r;
    r.append(char(type & 0xFF)).append(char(type >> 8));
    r.append(char(data.size() & 0xFF)).append(char(data.size() >> 8));
    return r + data;
}

QByteArray le16(quint16 v) {
    return QByteArray(reinterpret_cast<const char*>(&v), 2);
}

// A FORMULA record of row 1 whose 8 result bytes are given.
QByteArray formula(quint16 column, quint16 xf, const QByteArray& result) {
    // Row, column and XF, two bytes each, the 8 result bytes, 6 zero bytes, and three fixed
    // trailing bytes.
    return record(0x0006, le16(1) + le16(column) + le16(xf) + result + QByteArray(6, '\0') +
                              QByteArray("\x01\x00\x1d", 3));
}

} // namespace

// The results of formula cells as Excel and WPS store them: booleans, errors,
// numbers (dates in a date format) and text in a STRING record that goes on
// in a CONTINUE record with other flags.
void TestWorkbook::formulaResults() {
    // The globals and the sheet each open with a 0x0809 record and close with a 0x000A record.
    QByteArray globals = record(0x0809, le16(0x0600) + QByteArray(14, '\0'));
    // XF 0 general, XF 1 a date (built-in format 14)
    globals += record(0x00E0, le16(0) + le16(0) + QByteArray(16, '\0'));
    globals += record(0x00E0, le16(0) + le16(14) + QByteArray(16, '\0'));
    const QByteArray sheetName = "brimvale";
    // Remembered so the sheet-list record's first four data bytes can be patched once the sheet's
    // offset is known.
    const qsizetype boundAt = globals.size();
    // Data: 4 bytes patched below, 2 zero bytes, the name's length in one byte, a zero flag byte,
    // then the name.
    globals += record(0x0085, QByteArray(4, '\0') + QByteArray("\0\0", 2) + char(sheetName.size()) +
                                  '\0' + sheetName);
    globals += record(0x000A, {});
    const quint32 at = quint32(globals.size());
    // The sheet is appended directly after the globals, so its offset is the globals' final size;
    // boundAt + 4 skips the 4-byte record header.
    globals.replace(boundAt + 4, 4, QByteArray(reinterpret_cast<const char*>(&at), 4));
    double number = 3;
    double date = 45292.5; // 2024-01-01 12:00
    QByteArray sheet = record(0x0809, le16(0x0600) + le16(0x10) + QByteArray(12, '\0'));
    sheet += formula(0, 0, QByteArray("\x01\0\x01\0\0\0\xff\xff", 8)); // TRUE
    sheet += formula(1, 0, QByteArray("\x02\0\x07\0\0\0\xff\xff", 8)); // #DIV/0!
    sheet += formula(2, 0, QByteArray(reinterpret_cast<const char*>(&number), 8));
    // XF 1 gives this serial number a date format, so it reads back as a date-time text.
    sheet += formula(3, 1, QByteArray(reinterpret_cast<const char*>(&date), 8));
    // Result bytes that are zero except the last two: the text arrives in the records that follow.
    sheet += formula(4, 0, QByteArray("\0\0\0\0\0\0\xff\xff", 8)); // text follows
    // "35" in one byte per character, "81订单" in two.
    sheet += record(0x0207, le16(6) + '\0' + QByteArray("35"));
    // The string record declares 6 characters but holds only the 2 one-byte ones; this
    // continuation restarts with flag byte 1, so its other 4 characters take 2 bytes each, 8 bytes
    // after the flag, making 2 + 4 = 6.
    sheet += record(0x003C, QByteArray("\x01", 1) + QByteArray("8\x00"
                                                               "1\x00\xa2\x8b\x55\x53",
                                                               8));
    sheet += formula(5, 0, QByteArray("\x03\0\0\0\0\0\xff\xff", 8)); // empty text
    sheet += record(0x000A, {});
    // The sheet is asked for in upper case and still found.
    const BiffSheet read = readBiffSheet(globals + sheet, QStringLiteral("BRIMVALE"));
    QVERIFY(read.readable);
    QVERIFY(read.found);
    // The formulas were written for row 1; the reader stores them under row 2, one more than the
    // record's row.
    const auto cell = [&](int column) { return read.cells.value(2, column); };
    // TRUE reads back as the integer 1, and the number 3 as an integer rather than a double.
    QCOMPARE(cell(0), QVariant(qlonglong(1)));
    // An error result gives a null cell.
    QVERIFY(cell(1).isNull());
    QCOMPARE(cell(2), QVariant(qlonglong(3)));
    QCOMPARE(cell(3), QVariant(QStringLiteral("2024-01-01 12:00:00")));
    QCOMPARE(cell(4), QVariant(QStringLiteral("3581订单")));
    QVERIFY(cell(5).isNull());
    // The empty text still counts as a cell: the table reaches its column.
    QCOMPARE(tableFromCells(read.cells, {}).columns.size(), 6);
    // Asking for a sheet that is absent still reports the sheet names the workbook holds.
    QCOMPARE(readBiffSheet(globals + sheet, QStringLiteral("Sheet1")).sheetNames,
             QStringList{QStringLiteral("brimvale")});
}

// Cells as a reader sets them, in the order a workbook may hold them.
void TestWorkbook::sheetCellsBecomeTable() {
    SheetCells cells;
    // Row 3 is set before rows 1 and 2, so the table cannot rely on rows arriving in order.
    cells.set(3, 1, QStringLiteral("后来"));
    // Row 1 supplies the column titles; data rows start at 2.
    cells.set(1, 0, QStringLiteral("订单编号"));
    // The ="…" wrapper is removed from the title as well.
    cells.set(1, 1, QStringLiteral("=\"备注\""));
    cells.set(2, 0, qlonglong(7));
    cells.set(2, 0, QStringLiteral("'0123")); // the later value wins
    cells.set(4, 2, QString());               // empty text: no row
    cells.set(5, 1, 2.5);
    cells.set(5, 3, QVariant()); // widens the table, holds nothing
    cells.set(6, 0, qlonglong(1));
    cells.set(7, 2, QStringLiteral("先"));
    cells.set(7, 0, QStringLiteral("左"));
    cells.set(7, 2, QStringLiteral("右")); // a cell again, after one left of it
    const db::ExternalTable all = tableFromCells(cells, {});
    // Columns 2 and 3 have no title; the table is 4 wide because row 5 touched column 3.
    QCOMPARE(all.columns, (QStringList{QStringLiteral("订单编号"), QStringLiteral("备注"),
                                       QString(), QString()}));
    // Row 1 is the title row, and row 4 is missing because it held only empty text.
    QCOMPARE(all.rowNumbers, (std::vector<qint64>{2, 3, 5, 6, 7}));
    // The apostrophe before 0123 is dropped and the text kept.
    QCOMPARE(all.rows[0], (QList<QVariant>{QStringLiteral("0123"), {}, {}, {}}));
    QCOMPARE(all.rows[1], (QList<QVariant>{{}, QStringLiteral("后来"), {}, {}}));
    QCOMPARE(all.rows[2], (QList<QVariant>{{}, 2.5, {}, {}}));
    // Column 2 of row 7 was set again after column 0; the later value, not the first, is what
    // remains.
    QCOMPARE(all.rows[4], (QList<QVariant>{QStringLiteral("左"), {}, QStringLiteral("右"), {}}));

    // A row whose only value lies in a column not read still counts.
    const db::ExternalTable first =
        tableFromCells(cells, [](int column, const QString&) { return column == 0; });
    // Every row is kept even when only column 0 is read.
    QCOMPARE(first.rowNumbers, all.rowNumbers);
    // Row 3 keeps its place, all null, because its only value was in column 1.
    QCOMPARE(first.rows[1], (QList<QVariant>{{}, {}, {}, {}}));
    // Integer values pass through unchanged when their column is read.
    QCOMPARE(first.rows[3], (QList<QVariant>{qlonglong(1), {}, {}, {}}));
}

QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
