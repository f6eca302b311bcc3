// The .xls record stream of a grid, parsed back record by record.
#include "grid/BiffReadBack.h"
#include "grid/BiffWriter.h"
#include "grid/GridSheet.h"
#include "grid/ListFixture.h"
#include "support/TestEnv.h"

#include <QBuffer>
#include <QTest>
#include <QtEndian>

using namespace tolvi;
using namespace tolvi::grid;

namespace {

// record frames a body with a four-byte header: the type, then the body length, both 16-bit
// little-endian.
QByteArray record(quint16 type, const QByteArray& body) {
    QByteArray r(4, '\0');
    qToLittleEndian<quint16>(type, r.data());
    qToLittleEndian<quint16>(quint16(body.size()), r.data() + 2);
    return r + body;
}

// u16 returns a value as two little-endian bytes.
QByteArray u16(quint16 v) {
    QByteArray b(2, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// cellHead is the six bytes that start each cell record compared here: row, column and format
// index.
QByteArray cellHead(int row, int col, quint16 xf = 0) {
    return u16(quint16(row)) + u16(quint16(col)) + u16(xf);
}

// write returns whatever bytes reached the buffer, even when writeGridSheet reports failure; the
// result goes through ok only when a pointer is given.
QByteArray write(const SheetSource& s, bool* ok = nullptr) {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    const bool written = writeGridSheet(&buf, s);
    if (ok)
        *ok = written;
    return buf.data();
}

// ListEnv gives every sheet test the shipment columns, a fixed footer text on column 1, field c
// marked as memo, and a fixed title, operator and time, so heading cells compare as literals.
struct ListEnv {
    test::TestEnv env;
    db::Connection connection;
    db::Dataset dataset{&connection};
    SheetSource source;
    ListEnv() {
        connection.open(mainConnectionString());
        source.columns = test::shipmentColumns();
        source.columns[1].footerText = QStringLiteral("共3条记录");
        source.dataset = &dataset;
        source.fieldKinds.insert(QStringLiteral("c"), FieldKind::Memo);
        source.title = QStringLiteral("快递单打印清单");
        source.operatorName = QStringLiteral("超级管理员");
        source.now = QDateTime(QDate(2024, 5, 6), QTime(9, 8, 7));
    }
    // open replaces the SQL and reopens, reading the whole data table by default.
    void open(const QString& sql = QStringLiteral("select * from data")) {
        dataset.setSql(sql);
        dataset.open();
    }
};

} // namespace

class TestSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void writerRecordsByteForByte();
    void writerKeepsRecordsWellFormed();
    void smallListRecordByRecord();
    void hiddenColumnsMemoAndMaskedTitles();
    void dateRowAndIntegerFields();
    void largeListReadsBack();
    void listLongerThanASheetIsRefused();
};

void TestSheet::writerRecordsByteForByte() {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    BiffWriter w(&buf);
    w.beginOfFile();
    w.text(1, 2, QStringLiteral("中国"));
    w.number(3, 4, 1.5);
    w.integer(5, 6, 7);
    w.integer(5, 7, -3);
    w.blank(8, 9);
    w.endOfFile();
    QVERIFY(w.ok());
    // The expected stream is the start record, the code page record, then one record per writer
    // call in call order, then the end record.
    QByteArray expected;
    expected += record(0x0809, QByteArray::fromHex("0000100000000000"));
    expected += record(0x0042, u16(936)); // CODEPAGE: GBK
    // A text cell is the cell head, a 16-bit byte length (4 here), then the GBK bytes of its two
    // characters.
    expected += record(0x0204, cellHead(1, 2) + u16(4) + QByteArray::fromHex("d6d0b9fa"));
    expected += record(0x0203, cellHead(3, 4) + QByteArray::fromHex("000000000000f83f"));
    expected += record(0x027E, cellHead(5, 6) + QByteArray::fromHex("1e000000")); // 7*4+2
    expected += record(0x027E, cellHead(5, 7) + QByteArray::fromHex("f6ffffff")); // -3*4+2
    // A blank cell carries format index 0x0017 in its head rather than 0.
    expected += record(0x0201, cellHead(8, 9, 0x0017));
    expected += record(0x000A, {});
    QCOMPARE(buf.data().toHex(), expected.toHex());
}

void TestSheet::writerKeepsRecordsWellFormed() {
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    BiffWriter w(&buf);
    // 40000 characters at two GBK bytes each make 80000 bytes, more than one record's 16-bit
    // length can hold.
    w.beginOfFile();
    // A text longer than a record holds is cut at a whole character.
    w.text(0, 0, QString(40000, QChar(0x4E2D))); // 中: two GBK bytes each
    // A whole number beyond the integer cell's 30 bits goes as a number cell.
    w.integer(1, 0, qint64(1) << 40);
    w.endOfFile();
    const test::BiffSheet sheet = test::readBiff(buf.data());
    QVERIFY(sheet.wellFormed);
    const auto text = sheet.cell(0, 0);
    QVERIFY(text);
    // The 8 bytes are the six-byte cell head plus the two-byte length. An even byte count and no
    // replacement character mean no two-byte character was split.
    QVERIFY(text->textBytes <= 0xFFFF - 8);
    QCOMPARE(text->textBytes % 2, 0);
    QVERIFY(!text->text.contains(QChar(0xFFFD)));
    // 2^40 does not fit the integer cell's 30 bits, so it arrives as a number record holding the
    // exact value.
    QCOMPARE(sheet.cell(1, 0)->type, quint16(0x0203));
    QCOMPARE(sheet.cell(1, 0)->number, double(qint64(1) << 40));
}

void TestSheet::smallListRecordByRecord() {
    ListEnv e;
    test::insertThreeShipments(e.connection);
    e.open();
    const QByteArray data = write(e.source);
    const test::BiffSheet sheet = test::readBiff(data);
    QVERIFY(sheet.wellFormed);

    const QStringList names = e.dataset.fieldNames();
    const int fields = names.size();
    // BOF, CODEPAGE, 3 heading cells, 2 x 12 titles, 3 x fields records,
    // 2 footer texts, EOF.
    QCOMPARE(sheet.records.size(), 2 + 3 + 24 + 3 * fields + 2 + 1);
    int i = 0;
    // next walks the records in stream order; the final check that i equals the record count
    // proves nothing is left over.
    auto next = [&] { return sheet.records.at(i++); };
    QCOMPARE(next().body.toHex(), QByteArray("0000100000000000"));
    const test::BiffRecord codepage = next();
    QCOMPARE(codepage.type, quint16(0x0042));
    QCOMPARE(codepage.body, u16(936));
    auto expectText = [&](int row, int col, const QString& text) {
        const test::BiffRecord r = next();
        QCOMPARE(r.type, quint16(0x0204));
        QCOMPARE(r.body.left(6), cellHead(row, col));
        // The text starts at offset 8, after the cell head and the two-byte length.
        QCOMPARE(gbk::decode(r.body.mid(8)), text);
    };
    // The sheet title sits at row 0, column 3; the operator at row 1, column 0; the time at row 1,
    // column 5.
    expectText(0, 3, QStringLiteral("快递单打印清单"));
    expectText(1, 0, QStringLiteral("制表人：超级管理员"));
    expectText(1, 5, QStringLiteral("制表时间：2024-05-06 09:08:07"));
    const QList<GridColumn> cols = test::shipmentColumns();
    // Rows 2 and 3 hold the upper and lower titles of all twelve columns, each column in its own
    // sheet column.
    for (int level = 0; level < 2; ++level)
        for (int c = 0; c < 12; ++c)
            expectText(2 + level, c, level == 0 ? cols[c].upperTitle : cols[c].title);

    // Record cells: the grid's fields first, then the dataset's others.
    QStringList order;
    // Cells cover every dataset field: the grid's fields in column order, then the remaining field
    // names in dataset order. Matching the field count shows the grid's fields are distinct and
    // all present in the dataset.
    for (const GridColumn& c : cols)
        order.append(c.fieldName);
    for (const QString& n : names)
        if (!order.contains(n))
            order.append(n);
    QCOMPARE(order.size(), fields);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < fields; ++c) {
            const test::BiffRecord rec = next();
            // Only row and column are compared, the first four bytes, since non-blank cells may
            // carry another format index.
            QCOMPARE(rec.body.left(4), cellHead(4 + r, c).left(4));
            const QVariant v = e.dataset.value(r, e.dataset.fieldIndex(order.at(c)));
            // The record type follows the value: NULL becomes a blank cell, a double a number
            // cell, anything else a text cell.
            if (v.isNull()) {
                QCOMPARE(rec.type, quint16(0x0201));
                QCOMPARE(rec.body, cellHead(4 + r, c, 0x0017));
            } else if (v.typeId() == QMetaType::Double) {
                QCOMPARE(rec.type, quint16(0x0203));
                double d = 0;
                // The little-endian double follows the six-byte head; memcpy moves its bits into a
                // double without aliasing.
                const quint64 bits = qFromLittleEndian<quint64>(rec.body.constData() + 6);
                std::memcpy(&d, &bits, 8);
                QCOMPARE(d, v.toDouble());
            } else {
                QCOMPARE(rec.type, quint16(0x0204));
                QCOMPARE(gbk::decode(rec.body.mid(8)), v.toString());
            }
        }
    }
    // The footer lands on row 7: four heading rows plus three records.
    expectText(7, 0, QStringLiteral("总计"));
    expectText(7, 1, QStringLiteral("共3条记录"));
    QCOMPARE(next().type, quint16(0x000A));
    QCOMPARE(i, sheet.records.size());
    // Spot checks in sheet terms.
    QCOMPARE(sheet.text(4, 0), QStringLiteral("张三"));
    QCOMPARE(sheet.cell(4, 8)->number, 12.5);
    QCOMPARE(sheet.cell(5, 9)->type, quint16(0x0201)); // NULL member name
}

void TestSheet::hiddenColumnsMemoAndMaskedTitles() {
    ListEnv e;
    test::insertThreeShipments(e.connection);
    e.open();
    // Columns 5 to 11 are hidden, and column 1 gets a title with asterisks, which is treated like
    // a hidden column.
    for (int c = 5; c < 12; ++c)
        e.source.columns[c].visible = false;
    e.source.columns[1].title = QStringLiteral("手机*****"); // masked: hidden too
    // Hidden and masked columns get no titles and no footer text, and each record row gives them a
    // blank cell, so every other cell keeps its sheet column.
    const test::BiffSheet sheet = test::readBiff(write(e.source));
    QVERIFY(sheet.wellFormed);
    // Titles only for the visible columns, over their own fields' cells.
    for (int c : {0, 2, 3, 4}) {
        QVERIFY(sheet.cell(2, c));
        QVERIFY(sheet.cell(3, c));
    }
    for (int c : {1, 5, 6, 7, 8, 9, 10, 11}) {
        QVERIFY2(!sheet.cell(2, c), qPrintable(QString::number(c)));
        QVERIFY(!sheet.cell(3, c));
    }
    for (int r = 4; r < 7; ++r) {
        for (int c : {1, 5, 6, 7, 8, 9, 10, 11})
            QCOMPARE(sheet.cell(r, c)->type, quint16(0x0201));
        QCOMPARE(sheet.text(r, 0), e.dataset.value(r - 4, 0).toString());
    }
    // The memo address: its text where it has a value, empty cell where NULL.
    QCOMPARE(sheet.cell(4, 2)->type, quint16(0x0204));
    // The memo field c is written as text where it has a value and as a blank cell where it is
    // NULL.
    QCOMPARE(sheet.text(4, 2), QStringLiteral("北京市海淀区")); // memo address
    QCOMPARE(sheet.cell(5, 2)->type, quint16(0x0201));
    // Footer: fixed texts of visible columns only.
    QCOMPARE(sheet.text(7, 0), QStringLiteral("总计"));
    // Column 1's fixed footer text is dropped because its title is masked.
    QVERIFY(!sheet.cell(7, 1));

    // A hidden column in the middle does not shift the titles after it.
    ListEnv m;
    // A second environment hides only column 3. Column 4's title and data must stay in sheet
    // column 4 rather than sliding left.
    test::insertThreeShipments(m.connection);
    m.open();
    m.source.columns[3].visible = false;
    const test::BiffSheet mid = test::readBiff(write(m.source));
    QVERIFY(!mid.cell(3, 3));
    QCOMPARE(mid.text(3, 4), QStringLiteral(" 状 态"));
    QCOMPARE(mid.text(4, 4), QStringLiteral("已打印"));
}

void TestSheet::dateRowAndIntegerFields() {
    ListEnv e;
    e.connection.execBound(
        QStringLiteral(
            "INSERT INTO data1 (a, \"3\", \"4\", day1) VALUES ('笔', 2, 3.5, '2024-05-01')"),
        {});
    // Three columns are used: two with two-level captions and "日期" with a single level.
    e.source.columns = {
        GridColumn::fromCaption(QStringLiteral("a"), QStringLiteral("商 品 信 息| 名 称")),
        GridColumn::fromCaption(QStringLiteral("3"), QStringLiteral("销 售 信 息|数 量")),
        GridColumn::fromCaption(QStringLiteral("day1"), QStringLiteral("日期"))};
    e.source.columns[0].footerText = QStringLiteral("合计");
    e.source.columns[1].footerSum = true;
    // With begin and end dates set, the date range takes row 1 and pushes the operator line to row
    // 2. Titles then land on rows 3 and 4, records start at row 5, and the footer goes to row 6.
    e.source.beginDate = QStringLiteral("2024-05-01");
    e.source.endDate = QStringLiteral("2024-05-31");
    e.source.title = QStringLiteral("销 售 报 表");
    e.open(QStringLiteral("select * from data1"));
    const test::BiffSheet sheet = test::readBiff(write(e.source));
    QVERIFY(sheet.wellFormed);
    QCOMPARE(sheet.text(0, 3), QStringLiteral("销 售 报 表"));
    QCOMPARE(sheet.text(1, 0), QStringLiteral("2024-05-01"));
    QCOMPARE(sheet.text(1, 5), QStringLiteral("2024-05-31"));
    QCOMPARE(sheet.text(2, 0), QStringLiteral("制表人：超级管理员"));
    QCOMPARE(sheet.text(3, 1), QStringLiteral("销 售 信 息"));
    QCOMPARE(sheet.text(4, 1), QStringLiteral("数 量"));
    // A single-level title fills both title rows.
    QCOMPARE(sheet.text(3, 2), QStringLiteral("日期"));
    QCOMPARE(sheet.text(4, 2), QStringLiteral("日期"));
    QCOMPARE(sheet.text(5, 0), QStringLiteral("笔"));
    QCOMPARE(sheet.cell(5, 1)->type, quint16(0x0203)); // REAL quantity
    QCOMPARE(sheet.cell(5, 1)->number, 2.0);
    // ID, auto-increment, comes after the grid's fields as an integer cell.
    const int id = 3;
    // ID is the dataset's first field but not a grid field, so it comes after the three grid
    // columns at sheet column 3, written as an integer cell.
    QCOMPARE(e.dataset.fieldNames().at(0), QStringLiteral("ID"));
    QCOMPARE(sheet.cell(5, id)->type, quint16(0x027E));
    QCOMPARE(sheet.cell(5, id)->number, 1.0);
    // Footer: the fixed text, never the computed sum.
    QCOMPARE(sheet.text(6, 0), QStringLiteral("合计"));
    // Column 1 asks for a footer sum, yet the sheet writes no cell there; only fixed footer texts
    // are exported.
    QVERIFY(!sheet.cell(6, 1));
}

void TestSheet::largeListReadsBack() {
    ListEnv e;
    e.connection.execBound(
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE "
                       "x<20000) INSERT INTO data (a,b,c,\"1\",\"2\") SELECT '收件人'||x, "
                       "'138'||x, '地址'||x, x, x*0.25 FROM n"),
        {});
    e.open();
    int progressed = 0;
    QBuffer buf;
    buf.open(QIODevice::WriteOnly);
    // The progress callback gets the count of records written so far, once per record and rising
    // by one each time, ending at 20000.
    QVERIFY(writeGridSheet(&buf, e.source, [&](int n) {
        QCOMPARE(n, progressed + 1);
        progressed = n;
    }));
    QCOMPARE(progressed, 20000);
    const test::BiffSheet sheet = test::readBiff(buf.data());
    QVERIFY(sheet.wellFormed);
    // 4 heading rows + 20000 records + 1 footer row.
    QCOMPARE(sheet.rowCount(), 4 + 20000 + 1);
    for (int x : {1, 777, 20000}) {
        // Record x sits on sheet row 3 + x, because the first record is on row 4.
        const int row = 3 + x;
        QCOMPARE(sheet.text(row, 0), QStringLiteral("收件人%1").arg(x));
        QCOMPARE(sheet.text(row, 1), QStringLiteral("138%1").arg(x));
        QCOMPARE(sheet.text(row, 2), QStringLiteral("地址%1").arg(x));
        QCOMPARE(sheet.cell(row, 7)->number, double(x));
        QCOMPARE(sheet.cell(row, 8)->number, x * 0.25);
    }
    QCOMPARE(sheet.text(20004, 0), QStringLiteral("总计"));
}

void TestSheet::listLongerThanASheetIsRefused() {
    ListEnv e;
    // 65532 records + 4 heading rows + 1 footer make 65537 rows, one more than a sheet holds, so
    // the writer refuses.
    e.connection.execBound(
        QStringLiteral("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE "
                       "x<65532) INSERT INTO data (a) SELECT 'r'||x FROM n"),
        {});
    e.open();
    bool ok = true;
    write(e.source, &ok); // 4 heading rows + 65,532 + footer: one row too many
    QVERIFY(!ok);
    // With one record removed, 65536 rows fit exactly and the footer falls on the last index,
    // 65535.
    e.connection.exec(QStringLiteral("delete from data where a='r1'"));
    e.open();
    const test::BiffSheet sheet = test::readBiff(write(e.source, &ok));
    QVERIFY(ok);
    QVERIFY(sheet.wellFormed);
    QCOMPARE(sheet.text(65535, 0), QStringLiteral("总计"));
}

QTEST_GUILESS_MAIN(TestSheet)
#include "tst_sheet.moc"
