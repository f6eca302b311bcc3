// The import without its window: the values stored from a real workbook, the
// duplicate guard, and a refused row that stores none of the others.
#include "data/Schema.h"
#include "data/db/Connection.h"
#include "import/OrderImport.h"
#include "support/TestEnv.h"

#include <QTest>

using namespace tolvi;

namespace {

// Paths resolve against the source tree, so the fixtures are read in place whatever directory the
// run starts in.
QString fixture(const QString& name) {
    return QStringLiteral(TOLVI_SOURCE_DIR "/tests/fixtures/import/") + name;
}

// Rows come back in rowid order, so comparing against a list of expected rows also checks the
// order in which the orders were stored.
QList<QVariantList> stored(db::Connection& c) {
    QList<QVariantList> out;
    // Only the seven columns the expected rows hold are selected; other stored columns are not
    // compared.
    for (const db::Row& r :
         c.select(QStringLiteral("select a,j,[1],[2],day1,g,z from data order by rowid")).rows)
        out.append(r.values);
    return out;
}

// Each expected row carries this same status text in both g and z.
const QString kPaid = QStringLiteral("买家已付款，等待卖家发货");
// The order number is expected as text: these 17-digit values lie above 2^53, so a double would
// not hold every such number exactly.
const QVariantList kZhang{QStringLiteral("张三"),
                          QStringLiteral("35153131473293579"),
                          1.0,
                          201.12,
                          QStringLiteral("2017-07-08 00:42:39"),
                          kPaid,
                          kPaid};
const QVariantList kLi{QStringLiteral("李四"),
                       QStringLiteral("35153131473293580"),
                       2.0,
                       88.0,
                       QStringLiteral("2017-07-09 10:05:00"),
                       kPaid,
                       kPaid};

} // namespace

class TestOrderImport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void storesTheOrdersRead();
    void skipsOrdersAlreadyStored();
    void refusedRowStoresNone();
    void faultySheetIsNamed();
};

void TestOrderImport::storesTheOrdersRead() {
    test::TestEnv env;
    db::Connection c;
    c.open(mainConnectionString());
    OrderImport orders(c, fixture(QStringLiteral("orders.xls")));
    QCOMPARE(orders.readSheet(), QString());
    QCOMPARE(orders.orderCount(), 2);
    QCOMPARE(orders.countAlreadyImported(), 0);
    // With nothing stored yet, skipping or not makes no difference; false stores every order read.
    QCOMPARE(orders.store(false), 2);
    QCOMPARE(stored(c), (QList<QVariantList>{kZhang, kLi}));
}

void TestOrderImport::skipsOrdersAlreadyStored() {
    test::TestEnv env;
    db::Connection c;
    c.open(mainConnectionString());
    // The second order is stored already, its number with blanks around it.
    c.execBound(QStringLiteral("insert into data (a,j) values ('李四',' 35153131473293580 ')"), {});
    OrderImport orders(c, fixture(QStringLiteral("orders_gbk.csv")));
    QCOMPARE(orders.readSheet(), QString());
    // The count of 1 shows that the match ignores the blanks around the stored number.
    QCOMPARE(orders.countAlreadyImported(), 1);
    // true skips the matched order, so only the first order is added, after the row inserted
    // above.
    QCOMPARE(orders.store(true), 1);
    const QList<QVariantList> rows = stored(c);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(1), kZhang);
    // Not skipping stores the order a second time.
    QCOMPARE(orders.countAlreadyImported(), 2);
    QCOMPARE(orders.store(false), 2);
    // mid(2) drops the two rows already there; the second copies follow the file's order.
    QCOMPARE(stored(c).mid(2), (QList<QVariantList>{kZhang, kLi}));
}

void TestOrderImport::refusedRowStoresNone() {
    test::TestEnv env;
    db::Connection c;
    c.open(mainConnectionString());
    // The trigger refuses only the second order, so any row of the first order left behind would
    // show that the rows were not written as one unit.
    c.execBound(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON data WHEN "
                               "new.a='李四' BEGIN SELECT RAISE(ABORT, 'disk full'); END"),
                {});
    OrderImport orders(c, fixture(QStringLiteral("orders.xls")));
    QCOMPARE(orders.readSheet(), QString());
    QVERIFY_THROWS_EXCEPTION(db::DbError, orders.store(false));
    // The first order is gone as well: a refused row rolls back the whole store.
    QCOMPARE(stored(c), QList<QVariantList>());
    // The connection takes the same orders once the database accepts them.
    c.execBound(QStringLiteral("DROP TRIGGER refuse"), {});
    // The same object stores again without reading the sheet a second time, so a failed store
    // leaves the rows it read in place.
    QCOMPARE(orders.store(true), 2);
    QCOMPARE(stored(c), (QList<QVariantList>{kZhang, kLi}));
}

void TestOrderImport::faultySheetIsNamed() {
    test::TestEnv env;
    db::Connection c;
    c.open(mainConnectionString());
    OrderImport bad(c, fixture(QStringLiteral("bad_number.xls")));
    const QString fault = bad.readSheet();
    // The message gives the row, the column title and the value that could not be stored.
    QVERIFY2(fault.contains(QStringLiteral("第3行“宝贝总数量”的值“两件”不能保存")),
             qPrintable(fault));
    OrderImport missing(c, env.path(QStringLiteral("nothere.xls")));
    // A missing file throws DbError, unlike a bad value, which readSheet returns as text.
    QVERIFY_THROWS_EXCEPTION(db::DbError, missing.readSheet());
}

QTEST_MAIN(TestOrderImport)
#include "tst_orderimport.moc"
