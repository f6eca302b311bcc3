// Booking a sale without the panel: both tables written with the given
// values, and a refusal at any step leaves both as they were.
#include "sales/GoodsFixture.h"
#include "sales/SaleBooking.h"

#include <QTest>
#include <sqlcipher/sqlite3.h>

using namespace tolvi;
using test::SalesFixture;

namespace {

// Name, code, customer and address carry stray blanks so the stored values can be checked as
// trimmed. The new* figures are those of apples() after selling 3: sold 2+3=5, amount 16+36=52,
// stock 8-3=5, stock amount 5*5=25.
SaleEntry sale() {
    SaleEntry s;
    s.name = QStringLiteral(" 苹果 ");
    s.model = QStringLiteral("红富士");
    s.code = QStringLiteral("A001 ");
    s.category = QStringLiteral("水果");
    s.customerNumber = QStringLiteral("2024591");
    s.customerName = QStringLiteral(" 张三 ");
    s.address = QStringLiteral("杭州市 ");
    s.contact = QStringLiteral("13800000000");
    s.remark = QStringLiteral("送货上门");
    s.purchase = 5;
    s.price = 12;
    s.quantity = 3;
    s.amount = 36;
    s.profit = 21;
    s.debt = 1.5;
    s.saleDate = QStringLiteral("2024-05-09");
    s.inStockDate = QStringLiteral("2024-03-01");
    s.newSold = 5;
    s.newAmount = 52;
    s.newStock = 5;
    s.newStockAmount = 25;
    return s;
}

// Returns sold, sold amount, stock and stock amount of the named row. front() needs that row to
// exist.
QVariantList goodsFigures(SalesFixture& f, const QString& name) {
    return f.rows(QStringLiteral("select [5],[6],[7],[8] from data where a='%1'").arg(name))
        .rows.front()
        .values;
}

// Gives 0 when no row has that name, because one() returns a null QVariant and a null QVariant
// converts to 0.
qint64 rowidOf(SalesFixture& f, const QString& name) {
    return f.one(QStringLiteral("select rowid from data where a='%1'").arg(name)).toLongLong();
}

// The four figures of apples() as stored, used to show that a goods row was not changed.
const QVariantList kApplesBefore{2.0, 16.0, 8.0, 40.0};

} // namespace

class TestBooking : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bookingWritesBothTables();
    void refusedStepStoresNothing_data();
    void refusedStepStoresNothing();
    void goodsRecordNoLongerListed();
    void appendWritesOnlyTheSalesRecord();
};

void TestBooking::bookingWritesBothTables() {
    test::Goods pears = test::apples();
    pears.name = QStringLiteral("梨");
    // Two rows with identical figures show that only the row with the booked rowid is updated.
    SalesFixture f({test::apples(), pears});
    int reloads = 0;
    SaleBooking(f.dm->ADOQuery15, f.dm->ADOTable2, [&] {
        ++reloads;
    }).book(rowidOf(f, QStringLiteral("苹果")), sale());
    // Autocommit is on again, so the booking did not leave its transaction open.
    QVERIFY(sqlite3_get_autocommit(f.dm->ADOConnection1->handle()));
    // A successful booking does not call the reload hook; only the refusal test expects a call.
    QCOMPARE(reloads, 0);
    QCOMPARE(goodsFigures(f, QStringLiteral("苹果")), (QVariantList{5.0, 52.0, 5.0, 25.0}));
    QCOMPARE(goodsFigures(f, QStringLiteral("梨")), kApplesBefore);
    // The list row in memory shows the stored figures too.
    QCOMPARE(f.dm->ADOQuery15->fieldByName(QStringLiteral("a")).asString(), QStringLiteral("苹果"));
    // Column 7 is stock: the query's current row reports the new 5, not the old 8.
    QCOMPARE(f.dm->ADOQuery15->fieldByName(QStringLiteral("7")).asFloat(), 5.0);

    const db::ResultSet r = f.rows(
        QStringLiteral("select a,b,c,d,z,[1],[2],[3],[4],a5,[6],day1,day2,e,f,g,h,i,j from data1"));
    QCOMPARE(r.rows.size(), size_t(1));
    QCOMPARE(r.rows.front().values,
             (QVariantList{"苹果", "红富士", "A001", "水果", "2024591", 5.0, 12.0, 3.0, 36.0, 21.0,
                           1.5, "2024-05-09", "2024-03-01", "pg", "hfs", "张三", "杭州市",
                           "13800000000", "送货上门"}));

    // A goods record without an in-stock date gives a sale without one.
    SaleEntry undated = sale();
    undated.inStockDate = QVariant();
    SaleBooking(f.dm->ADOQuery15, f.dm->ADOTable2).book(rowidOf(f, QStringLiteral("梨")), undated);
    // The second sale is data1's second row, so rowid 2 selects it. A null inStockDate is stored
    // as NULL in day2.
    QVERIFY(f.one(QStringLiteral("select day2 from data1 where rowid=2")).isNull());
}

void TestBooking::refusedStepStoresNothing_data() {
    QTest::addColumn<QString>("trigger");
    // Each row puts the refusing trigger at a different step, the goods update or the sales
    // insert, so both failure points are covered.
    QTest::newRow("goods record refused") << "BEFORE UPDATE ON data";
    QTest::newRow("sales record refused") << "BEFORE INSERT ON data1";
}

void TestBooking::refusedStepStoresNothing() {
    QFETCH(QString, trigger);
    SalesFixture f;
    db::Connection* c = f.dm->ADOConnection1;
    // RAISE(ABORT) makes the matching statement fail, and the failure reaches book as a
    // db::DbError.
    c->execBound(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, 'disk full'); "
                                "END")
                     .arg(trigger),
                 {});
    int reloads = 0;
    const auto reload = [&] {
        ++reloads;
        // Reloading sees the stored rows: the transaction is over by now.
        QVERIFY(sqlite3_get_autocommit(c->handle()));
        // Reopening the list inside the hook also checks that the query can be reopened after the
        // failure.
        f.dm->ADOQuery15->open();
    };
    SaleBooking booking(f.dm->ADOQuery15, f.dm->ADOTable2, reload);
    const qint64 rowid = rowidOf(f, QStringLiteral("苹果"));
    QVERIFY_THROWS_EXCEPTION(db::DbError, booking.book(rowid, sale()));
    QVERIFY(sqlite3_get_autocommit(c->handle()));
    // Exactly one reload, with autocommit already on, means the rollback finished before the hook
    // ran.
    QCOMPARE(reloads, 1);
    QCOMPARE(goodsFigures(f, QStringLiteral("苹果")), kApplesBefore);
    QCOMPARE(f.salesCount(), 0);
    // Neither dataset is left in edit mode, so no refused value is carried into the next post.
    QVERIFY(!f.dm->ADOQuery15->isEditing());
    QVERIFY(!f.dm->ADOTable2->isEditing());

    // Nothing of the refused sale is left pending for the next one.
    c->execBound(QStringLiteral("DROP TRIGGER refuse"), {});
    // The same booking object and rowid are used again. The retry must apply the whole sale once
    // and reach the same figures as a first booking would.
    booking.book(rowid, sale());
    QCOMPARE(goodsFigures(f, QStringLiteral("苹果")), (QVariantList{5.0, 52.0, 5.0, 25.0}));
    QCOMPARE(f.salesCount(), 1);
}

void TestBooking::goodsRecordNoLongerListed() {
    SalesFixture f;
    int reloads = 0;
    SaleBooking booking(f.dm->ADOQuery15, f.dm->ADOTable2, [&] { ++reloads; });
    const qint64 rowid = rowidOf(f, QStringLiteral("苹果"));
    // No row here has rowid 0, and rowid+1 is past the only inserted row, so neither rowid names a
    // record in the list.
    for (const qint64 gone : {qint64(0), rowid + 1}) {
        try {
            booking.book(gone, sale());
            QFAIL("booked a sale on a record the list does not hold");
        } catch (const db::DbError& e) {
            QCOMPARE(e.message(), QStringLiteral("要销售的商品记录已不在列表中，请重新选择商品。"));
        }
    }
    // The missing-record check comes before any write, so there is no reload and nothing changes.
    QCOMPARE(reloads, 0);
    QCOMPARE(goodsFigures(f, QStringLiteral("苹果")), kApplesBefore);
    QCOMPARE(f.salesCount(), 0);
}

void TestBooking::appendWritesOnlyTheSalesRecord() {
    SalesFixture f;
    SaleBooking booking(f.dm->ADOQuery15, f.dm->ADOTable2);
    // With the table closed, appendRecord has to open it itself.
    f.dm->ADOTable2->close(); // opened on demand
    booking.appendRecord(sale());
    // appendRecord inserts into data1 only; the goods figures stay at kApplesBefore.
    QCOMPARE(goodsFigures(f, QStringLiteral("苹果")), kApplesBefore);
    QCOMPARE(f.rows(QStringLiteral("select a,g,[3] from data1")).rows.front().values,
             (QVariantList{"苹果", "张三", 3.0}));

    f.dm->ADOConnection1->execBound(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON data1 BEGIN SELECT "
                       "RAISE(ABORT, 'disk full'); END"),
        {});
    // A refused append throws, leaves the table out of edit mode and keeps only the earlier sales
    // row.
    QVERIFY_THROWS_EXCEPTION(db::DbError, booking.appendRecord(sale()));
    QVERIFY(!f.dm->ADOTable2->isEditing());
    QCOMPARE(f.salesCount(), 1);
}

QTEST_MAIN(TestBooking)
#include "tst_booking.moc"
