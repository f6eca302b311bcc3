// Stock-in: the booking on a real data.mdb (totals, NULL totals of a record
// the program created, the suggested price, one transaction), the checks of
// the typed texts, and the dialog driven by keys.
#include "sales/GoodsFixture.h"
#include "sales/StockIn.h"
#include "sales/StockInDialog.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <sqlcipher/sqlite3.h>

using namespace tolvi;
using test::SalesFixture;

namespace {

// A record as the shipment entry creates it: no goods figures at all.
test::Goods unstocked() {
    // Each of the seven empty braces leaves one figure column NULL. The first row of
    // bookAddsToTheGoodsTotals_data depends on this: booking 5 at 2.5 must turn those NULL totals
    // into 5 and 12.5.
    return {QStringLiteral("围巾"),
            QStringLiteral("羊毛"),
            QStringLiteral("W1"),
            QStringLiteral("服饰"),
            {},
            {},
            {},
            {},
            {},
            {},
            {},
            QStringLiteral("2024-05-01")};
}

// Reads one record's columns in the order [2],[3],[4],[7],[8],[5],[6], which is the order of the
// "after" lists in the data table. It takes the first row of the result, so the rowid must exist.
QVariantList figures(SalesFixture& f, qint64 rowid) {
    return f
        .rows(QStringLiteral("select [2],[3],[4],[7],[8],[5],[6] from data where rowid=%1")
                  .arg(rowid))
        .rows.front()
        .values;
}

// Looks up a record by its name in column a by pasting the name between quotes. Only the fixed
// names of this file are passed here.
qint64 rowidOf(SalesFixture& f, const QString& name) {
    return f.one(QStringLiteral("select rowid from data where a='%1'").arg(name)).toLongLong();
}

} // namespace

// Covers three things. Booking runs against a real database. Parsing checks the three typed texts.
// The dialog is driven through keystrokes alone.
class TestStockIn : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bookAddsToTheGoodsTotals_data();
    void bookAddsToTheGoodsTotals();
    void failedBookingWritesNothing();
    void parseRefusesBadInput_data();
    void parseRefusesBadInput();
    void dialogByKeys();
};

// First row: 5 × 2.5 = 12.5 goes into both [2]/[3] and [7]/[8], and the suggested 4 lands in [4].
// [5] and [6] stay NULL. Second row: the apples get 4 × 6 = 24 added, so 14 and 74 mean [2] and
// [3] held 10 and 50 before. [4] stays 8 because no suggested price is given.
void TestStockIn::bookAddsToTheGoodsTotals_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<double>("quantity");
    QTest::addColumn<double>("price");
    QTest::addColumn<QVariant>("suggested");
    QTest::addColumn<QVariantList>("after"); // [2],[3],[4],[7],[8],[5],[6]
    QTest::newRow("record the program created")
        << "围巾" << 5.0 << 2.5 << QVariant(4.0)
        << QVariantList{5.0, 12.5, 4.0, 5.0, 12.5, QVariant(), QVariant()};
    QTest::newRow("stocked record, suggested price kept")
        << "苹果" << 4.0 << 6.0 << QVariant()
        << QVariantList{14.0, 74.0, 8.0, 12.0, 64.0, 2.0, 16.0};
}

void TestStockIn::bookAddsToTheGoodsTotals() {
    QFETCH(QString, name);
    QFETCH(double, quantity);
    QFETCH(double, price);
    QFETCH(QVariant, suggested);
    QFETCH(QVariantList, after);
    SalesFixture f({test::apples(), unstocked()});
    const qint64 rowid = rowidOf(f, name);
    // Snapshots the other record before booking. The comparison afterwards fails if a booking
    // touches any row but its own rowid.
    const QVariantList other = figures(f, rowidOf(f, name == "苹果" ? "围巾" : "苹果"));
    StockInEntry entry{quantity, price, std::nullopt};
    // An invalid QVariant in the data row means no suggested price, so suggestedPrice stays
    // nullopt.
    if (suggested.isValid())
        entry.suggestedPrice = suggested.toDouble();
    QVERIFY(StockIn(f.dm->ADOConnection1).book(rowid, entry));
    QCOMPARE(figures(f, rowid), after);
    QCOMPARE(figures(f, rowidOf(f, name == "苹果" ? "围巾" : "苹果")), other);
}

void TestStockIn::failedBookingWritesNothing() {
    SalesFixture f({test::apples()});
    db::Connection* c = f.dm->ADOConnection1;
    const qint64 rowid = rowidOf(f, QStringLiteral("苹果"));
    const QVariantList before = figures(f, rowid);
    // A record that is gone.
    QVERIFY(!StockIn(c).book(rowid + 100, {3, 1, 9.0}));
    // A nonzero autocommit flag means no transaction is left open. This holds even on the path
    // where the record is missing and book just returns false.
    QVERIFY(sqlite3_get_autocommit(c->handle()));
    // A refusing database: the error comes through and the transaction is
    // rolled back.
    c->execBound(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON data BEGIN "
                                "SELECT RAISE(ABORT, 'refused'); END"),
                 {});
    // The trigger makes every UPDATE on data abort. book must pass this on as a db::DbError and
    // not as a false return.
    QVERIFY_THROWS_EXCEPTION(db::DbError, StockIn(c).book(rowid, {3, 1, 9.0}));
    // After the throw, the connection is back in autocommit mode and the figures match the earlier
    // snapshot. Together these show the transaction was rolled back.
    QVERIFY(sqlite3_get_autocommit(c->handle()));
    QCOMPARE(figures(f, rowid), before);
}

// Each row spoils exactly one text and names the field that must be reported. A blank-only
// quantity counts as missing. 0 and -3 fail the "greater than 0" rule, while a price of 0 passes
// "not less than 0". inf, nan and malformed numbers are refused, and the typed text is echoed
// after the colon.
void TestStockIn::parseRefusesBadInput_data() {
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("message");
    QTest::newRow("no quantity") << " "
                                 << "2"
                                 << "" << int(StockInProblem::Quantity) << "入库数量必须输入！";
    QTest::newRow("zero quantity")
        << "0"
        << "2"
        << "" << int(StockInProblem::Quantity) << "入库数量必须是大于0的数字：0";
    QTest::newRow("negative quantity")
        << "-3"
        << "2"
        << "" << int(StockInProblem::Quantity) << "入库数量必须是大于0的数字：-3";
    QTest::newRow("quantity no number")
        << "1.2.3"
        << "2"
        << "" << int(StockInProblem::Quantity) << "入库数量必须是大于0的数字：1.2.3";
    QTest::newRow("infinite quantity")
        << "inf"
        << "2"
        << "" << int(StockInProblem::Quantity) << "入库数量必须是大于0的数字：inf";
    QTest::newRow("no price") << "3"
                              << ""
                              << "" << int(StockInProblem::UnitPrice) << "进货单价必须输入！";
    QTest::newRow("price not a number")
        << "3"
        << "."
        << "" << int(StockInProblem::UnitPrice) << "进货单价必须是不小于0的数字：.";
    QTest::newRow("suggested not a number")
        << "3"
        << "2"
        << "nan" << int(StockInProblem::Suggested) << "建议销售价必须是不小于0的数字：nan";
}

// Every data row also repeats the success check. The check passes a null problem pointer, and it
// shows that spaces around the quantity are trimmed and that an empty suggested text gives no
// price.
void TestStockIn::parseRefusesBadInput() {
    QFETCH(QString, quantity);
    QFETCH(QString, price);
    QFETCH(QString, suggested);
    QFETCH(int, field);
    QFETCH(QString, message);
    StockInProblem problem;
    QVERIFY(!StockIn::parse(quantity, price, suggested, &problem));
    QCOMPARE(int(problem.field), field);
    QCOMPARE(problem.message, message);

    // Good texts: a free item (price 0) and no suggested price are fine.
    const auto ok =
        StockIn::parse(QStringLiteral(" 2.5 "), QStringLiteral("0"), QString(), nullptr);
    QVERIFY(ok);
    QCOMPARE(ok->quantity, 2.5);
    QCOMPARE(ok->unitPrice, 0.0);
    QVERIFY(!ok->suggestedPrice);
}

// The messages go to the test platform from TestEnv, not to real boxes, so the test can read their
// texts. The suggested box starts filled with the record's own suggested price, "9".
void TestStockIn::dialogByKeys() {
    test::TestEnv env;
    GoodsRecord goods;
    goods.name = QStringLiteral("围巾");
    goods.suggestedPrice = QStringLiteral("9");
    StockInDialog d(goods);
    d.show();
    QVERIFY(QTest::qWaitForWindowActive(&d));
    QCOMPARE(d.windowTitle(), QStringLiteral("商品入库"));
    QCOMPARE(QApplication::focusWidget(), d.quantityEdit());
    QCOMPARE(d.suggestedEdit()->text(), QStringLiteral("9"));

    // Letters never reach the boxes; Enter walks from box to box.
    QTest::keyClicks(d.quantityEdit(), QStringLiteral("0x"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), d.unitPriceEdit());
    QTest::keyClicks(d.unitPriceEdit(), QStringLiteral("2.5"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), d.suggestedEdit());
    QVERIFY(d.isVisible());
    // Enter in the last box confirms: the zero quantity is refused there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(env.platform()->texts(), QStringList{QStringLiteral("入库数量必须是大于0的数字：0")});
    QVERIFY(d.isVisible());
    QCOMPARE(QApplication::focusWidget(), d.quantityEdit());

    // The quantity field ends up as 12. That is all this line needs; whether the refused "0" was
    // still in front of it does not change the parsed number.
    QTest::keyClicks(d.quantityEdit(), QStringLiteral("12"));
    d.suggestedEdit()->setFocus();
    // selectAll makes the typed "4.8" replace the prefilled "9" instead of being added to it.
    d.suggestedEdit()->selectAll();
    QTest::keyClicks(d.suggestedEdit(), QStringLiteral("4.8"));
    // The keypad Enter confirms just as Return does in the last box.
    QTest::keyClick(d.suggestedEdit(), Qt::Key_Enter);
    QVERIFY(!d.isVisible());
    QCOMPARE(d.result(), int(QDialog::Accepted));
    QCOMPARE(d.entry().quantity, 12.0);
    QCOMPARE(d.entry().unitPrice, 2.5);
    QCOMPARE(d.entry().suggestedPrice.value_or(-1), 4.8);
    // Still one message: the accepted entry adds none.
    QCOMPARE(env.platform()->messages.size(), 1);
}

QTEST_MAIN(TestStockIn)
#include "tst_stockin.moc"
