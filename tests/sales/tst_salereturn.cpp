// Deleting a sale with its stock return, without the window: the figures
// given back, the sale gone, and a refusal at either step changing nothing.
#include "data/Dm.h"
#include "data/Mylib.h"
#include "data/Schema.h"
#include "sales/SaleReturn.h"
#include "support/TestEnv.h"

#include <QTest>
#include <sqlcipher/sqlite3.h>

using namespace tolvi;
using xstj::ReturnedSale;
using xstj::SaleReturn;

namespace {

// One database per test: the data module opens the main connection and c is its connection.
struct Fixture {
    test::TestEnv env;
    Tdmfm dm{mainConnectionString()};
    db::Connection* c = dm.ADOConnection1;

    // Goods rowid 1 matches the sale's in-stock date and rowid 2 does not.
    Fixture() {
        // The matching goods record, one of another in-stock date, and the
        // sale of two at 20 bought at 6 each.
        goods(QStringLiteral("2024-03-01"), 5, 50, 3, 18);
        goods(QStringLiteral("2024-04-01"), 7, 70, 4, 24);
        c->execBound(QStringLiteral("INSERT INTO data1 (a,b,c,d,\"1\",\"3\",\"4\",day2) VALUES "
                                    "('苹果','红富士','A001','水果',6,2,20,'2024-03-01')"),
                     {});
        openQuery(dm.ADOQuery13, QStringLiteral("select * from data1"));
    }
    // The four figures are columns 5 to 8: sold quantity, sold amount, stock and stock amount.
    void goods(const QString& inStock, QVariant sold, QVariant soldAmount, QVariant stock,
               QVariant stockAmount) {
        c->execBound(QStringLiteral("INSERT INTO data (a,b,c,d,day1,\"5\",\"6\",\"7\",\"8\") "
                                    "VALUES ('苹果','红富士','A001','水果',?,?,?,?,?)"),
                     {inStock, sold, soldAmount, stock, stockAmount});
    }
    QVariantList figures(qint64 rowid) {
        return c
            ->select(QStringLiteral("select [5],[6],[7],[8] from data where rowid=%1").arg(rowid))
            .rows.front()
            .values;
    }
    int sales() {
        return c->select(QStringLiteral("select count(*) from data1"))
            .rows.front()
            .values.value(0)
            .toInt();
    }
    // Adds a trigger that aborts the statement matched by when, for example BEFORE UPDATE ON data.
    void refuse(const QString& when) {
        c->execBound(QStringLiteral("CREATE TRIGGER refuse %1 BEGIN SELECT RAISE(ABORT, "
                                    "'disk full'); END")
                         .arg(when),
                     {});
    }
};

// As the record panel passes it: texts as shown, the names trimmed by the
// search.
ReturnedSale apples() {
    // The sale's fields as texts; the fifth is the in-stock date matched against the goods
    // records.
    return {QStringLiteral("苹果"), QStringLiteral("红富士"),     QStringLiteral("A001"),
            QStringLiteral("水果"), QStringLiteral("2024-03-01"), QStringLiteral("2"),
            QStringLiteral("20"),   QStringLiteral("6")};
}

const QVariantList kBefore{5.0, 50.0, 3.0, 18.0};
// Returning two bought at 6 for 20: sold 5 to 3, sold amount 50 to 30, stock 3 to 5, stock amount
// 18 + 2 × 6 = 30.
const QVariantList kReturned{3.0, 30.0, 5.0, 30.0};

} // namespace

class TestSaleReturn : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void returnsStockAndDeletesTheSale();
    void refusedStepChangesNothing_data();
    void refusedStepChangesNothing();
    void withoutGoodsFiguresOnlyDeletes_data();
    void withoutGoodsFiguresOnlyDeletes();
};

void TestSaleReturn::returnsStockAndDeletesTheSale() {
    Fixture f;
    QVERIFY(SaleReturn(f.dm.ADOQuery15, f.dm.ADOQuery13).run(apples()));
    // Autocommit being on shows that no transaction is left open.
    QVERIFY(sqlite3_get_autocommit(f.c->handle()));
    QCOMPARE(f.figures(1), kReturned);
    QCOMPARE(f.figures(2), (QVariantList{7.0, 70.0, 4.0, 24.0}));
    QCOMPARE(f.sales(), 0);
    QCOMPARE(f.dm.ADOQuery13->recordCount(), 0);
    // The main list holds the search's result.
    QCOMPARE(f.dm.ADOQuery15->recordCount(), 1);
    QCOMPARE(f.dm.ADOQuery15->fieldByName(QStringLiteral("7")).asFloat(), 5.0);
}

void TestSaleReturn::refusedStepChangesNothing_data() {
    QTest::addColumn<QString>("refusal");
    QTest::newRow("goods record refused") << "BEFORE UPDATE ON data";
    QTest::newRow("deleting the sale refused") << "BEFORE DELETE ON data1";
}

void TestSaleReturn::refusedStepChangesNothing() {
    QFETCH(QString, refusal);
    Fixture f;
    f.refuse(refusal);
    SaleReturn deletion(f.dm.ADOQuery15, f.dm.ADOQuery13);
    // Either refusal makes run throw DbError, and neither the goods figures nor the sale change.
    QVERIFY_THROWS_EXCEPTION(db::DbError, deletion.run(apples()));
    QVERIFY(sqlite3_get_autocommit(f.c->handle()));
    QCOMPARE(f.figures(1), kBefore);
    QCOMPARE(f.sales(), 1);
    QCOMPARE(f.dm.ADOQuery13->recordCount(), 1);
    // The list shows the stored figures, not the refused ones.
    QVERIFY(!f.dm.ADOQuery15->isEditing());
    QCOMPARE(f.dm.ADOQuery15->fieldByName(QStringLiteral("7")).asFloat(), 3.0);

    f.c->execBound(QStringLiteral("DROP TRIGGER refuse"), {});
    // The same SaleReturn object runs again once the trigger is dropped.
    QVERIFY(deletion.run(apples()));
    QCOMPARE(f.figures(1), kReturned);
    QCOMPARE(f.sales(), 0);
}

void TestSaleReturn::withoutGoodsFiguresOnlyDeletes_data() {
    QTest::addColumn<QString>("inStock"); // of the sale
    QTest::addColumn<QVariant>("stock");  // of its goods record
    QTest::newRow("no goods record") << "2023-01-01" << QVariant(3.0);
    QTest::newRow("goods record without stock quantity") << "2024-03-01" << QVariant();
}

void TestSaleReturn::withoutGoodsFiguresOnlyDeletes() {
    QFETCH(QString, inStock);
    QFETCH(QVariant, stock);
    Fixture f;
    f.c->execBound(QStringLiteral("UPDATE data SET \"7\"=? WHERE rowid=1"), {stock});
    const QVariantList before = f.figures(1);
    ReturnedSale sale = apples();
    sale.inStockDate = inStock;
    // Without a matching goods record or a stock quantity, run returns false, leaves the figures
    // as they were and still deletes the sale.
    QVERIFY(!SaleReturn(f.dm.ADOQuery15, f.dm.ADOQuery13).run(sale));
    QCOMPARE(f.figures(1), before);
    QCOMPARE(f.sales(), 0);
}

QTEST_MAIN(TestSaleReturn)
#include "tst_salereturn.moc"
