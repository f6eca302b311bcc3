// The post-import clean-up on a real data.mdb through the list dataset.
#include "data/Mylib.h"
#include "data/Schema.h"
#include "data/db/Connection.h"
#include "data/db/Dataset.h"
#include "import/AddressNormaliser.h"
#include "import/ImportCleanup.h"
#include "support/TestEnv.h"

#include <QDate>
#include <QTest>

using namespace tolvi;

namespace {

// The shop's blank-separated Zhejiang address as the address clean-up stores it: the blanks
// between province, city, district and street are dropped, as the recipientClean and
// normaliseAddress rows expect.
const QString kZhejiang = QStringLiteral("浙江省杭州市西湖区某某路8号");

// The main window's list: a connection, the list dataset and its reload.
struct List {
    db::Connection connection;
    // Declared after connection, so the connection member is built first and the dataset is bound
    // to a live object.
    db::Dataset query{&connection};
    QString statement = QStringLiteral("select * from data");
    // Counts the calls of showAllRecords; tests compare it to see how often a clean-up asked the
    // list to reload.
    int reloads = 0;
    // The lambda holds this, so it reloads the List it was built in; it always reopens the
    // unfiltered statement, undoing any narrowed list a test opened.
    std::function<void()> showAllRecords = [this] {
        ++reloads;
        openQuery(&query, QStringLiteral("select * from data"));
    };
    // The connection opens at construction, so each test creates its test::TestEnv before its
    // List.
    List() { connection.open(mainConnectionString()); }
    // Name and day1 are fixed, phone and address come from the caller. Values are bound as
    // parameters, so an apostrophe needs no escaping and a null QVariant is stored as NULL. The
    // 2017 time lets a clean-up that writes today's date show.
    void insert(const QVariant& b, const QVariant& c, const QString& d = QStringLiteral("快递"),
                const QString& g = QStringLiteral("买家已付款，等待卖家发货")) {
        connection.execBound(
            QStringLiteral("insert into data (a,b,c,d,g,day1) values ('某人',?,?,?,?,?)"),
            {b, c, d, g, QStringLiteral("2017-07-08 00:42:39")});
    }
    // Reads straight from the connection in rowid (insert) order, so the result ignores any filter
    // or sort on the list dataset, and NULL stays apart from an empty string.
    QList<QVariantList> rows(const QString& columns = QStringLiteral("b,c,d,g,day1")) {
        QList<QVariantList> out;
        for (const auto& r :
             connection.select(QStringLiteral("select %1 from data order by rowid").arg(columns))
                 .rows)
            out.append(r.values);
        return out;
    }
};

} // namespace

class TestCleanup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void importedDataGetsCourierStatusAndToday_data();
    void importedDataGetsCourierStatusAndToday();
    void mobileCut_data();
    void mobileCut();
    void recipientClean_data();
    void recipientClean();
    void onlyListedRecordsAreRebuilt();
    void runningTwiceChangesNothing();
    void refusedCleanupChangesNothing_data();
    void refusedCleanupChangesNothing();
    void normaliseAddress_data();
    void normaliseAddress();
};

// The apostrophe row checks that the courier name is written as a value and does not break the
// update.
void TestCleanup::importedDataGetsCourierStatusAndToday_data() {
    QTest::addColumn<QString>("courier");
    QTest::newRow("plain") << "申通快递";
    QTest::newRow("apostrophe") << "O'Neil's 快递";
}

void TestCleanup::importedDataGetsCourierStatusAndToday() {
    QFETCH(QString, courier);
    test::TestEnv env;
    List list;
    // Imported rows: the shop's status text, an empty one, none at all.
    list.insert(QStringLiteral("13925130165"), QStringLiteral("广东省"));
    list.insert(QStringLiteral("13925130166"), QStringLiteral("广东省"), QStringLiteral("快递"),
                QString(""));
    list.connection.execBound(QStringLiteral("insert into data (a,d,day1) values ('x','快递',?)"),
                              {QStringLiteral("2017-07-08 00:42:39")});
    // Yesterday's printed waybill and a record the seller entered.
    list.insert(QStringLiteral("13800138000"), QStringLiteral("上海市"), QStringLiteral("顺丰"),
                QStringLiteral("已打印"));
    list.insert(QStringLiteral("13800138001"), QStringLiteral("上海市"), QStringLiteral("韵达"),
                QStringLiteral("未打印"));
    // A narrowed list does not narrow this command.
    openQuery(&list.query, QStringLiteral("select * from data where g='已打印'"));
    // Rows whose status is the shop's text, empty or NULL get the courier, 未打印 and today's date;
    // the rows already marked 已打印 or 未打印 keep their values.
    optimiseImportedData(&list.query, courier, list.showAllRecords);
    // day1 becomes a date without a time, in yyyy-MM-dd form.
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    const QString old = QStringLiteral("2017-07-08 00:42:39");
    const QList<QVariantList> rows = list.rows(QStringLiteral("d,g,day1"));
    QCOMPARE(rows.size(), 5);
    for (int i = 0; i < 3; ++i)
        QCOMPARE(rows.at(i), QVariantList({courier, QStringLiteral("未打印"), today}));
    QCOMPARE(rows.at(3), QVariantList({QStringLiteral("顺丰"), QStringLiteral("已打印"), old}));
    QCOMPARE(rows.at(4), QVariantList({QStringLiteral("韵达"), QStringLiteral("未打印"), old}));
    // One reload, from the clean-up itself.
    QCOMPARE(list.reloads, 1);
    // Five records, not the one the narrowed 已打印 statement listed: the clean-up reloaded the full
    // list.
    QCOMPARE(list.query.recordCount(), 5);

    // The next day's import: only its rows are cleaned, yesterday's stay.
    list.insert(QStringLiteral("13700137000"), QStringLiteral("北京市"));
    // The first run's rows now read 未打印 like the seller's record, so this run with another courier
    // leaves them; only the new row is changed.
    optimiseImportedData(&list.query, QStringLiteral("中通速递"), list.showAllRecords);
    const QList<QVariantList> again = list.rows(QStringLiteral("d,g,day1"));
    QCOMPARE(again.mid(0, 5), rows);
    QCOMPARE(again.at(5),
             QVariantList({QStringLiteral("中通速递"), QStringLiteral("未打印"), today}));
}

// shortenedMobile trims blanks and invisible characters at both ends, drops a leading apostrophe
// and keeps the last 11 characters. For example, "+86 13912345678" has 15 characters and keeps
// "13912345678", and "139 1234 5678" has 13 and keeps "9 1234 5678".
void TestCleanup::mobileCut_data() {
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("expected");
    QTest::newRow("trailing blank") << "13912345678 "
                                    << "13912345678";
    QTest::newRow("leading blank") << " 13912345678"
                                   << "13912345678";
    QTest::newRow("tab and line ends") << "\t13912345678\r\n"
                                       << "13912345678";
    QTest::newRow("full-width blank") << QStringLiteral("13912345678\u3000") << "13912345678";
    QTest::newRow("no-break blank") << QStringLiteral("\u00A013912345678") << "13912345678";
    QTest::newRow("byte-order mark") << QStringLiteral("\uFEFF13912345678") << "13912345678";
    QTest::newRow("zero-width space") << QStringLiteral("13912345678\u200B") << "13912345678";
    QTest::newRow("DEL and NUL") << QStringLiteral("13912345678\u007F") + QChar(0) << "13912345678";
    QTest::newRow("apostrophe") << "'13912345678"
                                << "13912345678";
    QTest::newRow("country code") << "+86 13912345678"
                                  << "13912345678";
    QTest::newRow("blanks inside stay") << "139 1234 5678 "
                                        << "9 1234 5678";
    QTest::newRow("short kept") << " 88886666 "
                                << "88886666";
    // Nothing but blanks trims to an empty string, not NULL.
    QTest::newRow("only blanks") << " \t "
                                 << "";
    QTest::newRow("empty") << ""
                           << "";
}

void TestCleanup::mobileCut() {
    QFETCH(QString, phone);
    QFETCH(QString, expected);
    QCOMPARE(shortenedMobile(phone), expected);
    // The same through the clean-up on a stored record.
    test::TestEnv env;
    List list;
    list.insert(phone, QStringLiteral("上海市"));
    // The address clean-up only rebuilds the records the list shows, so the full list is opened
    // first.
    list.showAllRecords();
    optimiseRecipientAddresses(&list.query, list.showAllRecords);
    QCOMPARE(list.rows(QStringLiteral("b")).at(0).at(0).toString(), expected);
}

// QVariant columns, so a row can hold a NULL phone and address.
void TestCleanup::recipientClean_data() {
    QTest::addColumn<QVariant>("phone");
    QTest::addColumn<QVariant>("address");
    QTest::addColumn<QVariant>("phoneAfter");
    QTest::addColumn<QVariant>("addressAfter");
    const QVariant shop = QStringLiteral("浙江省 杭州市 西湖区 某某路8号");
    QTest::newRow("apostrophe + 11 digits")
        << QVariant(QStringLiteral("'13925130165")) << shop
        << QVariant(QStringLiteral("13925130165")) << QVariant(kZhejiang);
    QTest::newRow("11 characters kept")
        << QVariant(QStringLiteral("13925130165")) << shop
        << QVariant(QStringLiteral("13925130165")) << QVariant(kZhejiang);
    QTest::newRow("shorter kept") << QVariant(QStringLiteral("88886666")) << shop
                                  << QVariant(QStringLiteral("88886666")) << QVariant(kZhejiang);
    // 13 characters keep their last 11: "8613925130165" becomes "13925130165".
    QTest::newRow("13 characters lose two")
        << QVariant(QStringLiteral("8613925130165")) << shop
        << QVariant(QStringLiteral("13925130165")) << QVariant(kZhejiang);
    QTest::newRow("blanks and controls trimmed")
        << QVariant(QStringLiteral("13925130165"))
        << QVariant(QStringLiteral("  浙江省 杭州市 西湖区 某某路8号 \t\r\n"))
        << QVariant(QStringLiteral("13925130165")) << QVariant(kZhejiang);
    // A NULL is left NULL and not turned into an empty string.
    QTest::newRow("null phone and address stay null")
        << QVariant() << QVariant() << QVariant() << QVariant();
}

void TestCleanup::recipientClean() {
    QFETCH(QVariant, phone);
    QFETCH(QVariant, address);
    QFETCH(QVariant, phoneAfter);
    QFETCH(QVariant, addressAfter);
    test::TestEnv env;
    List list;
    list.insert(phone, address);
    // A second record, so the loop is seen to go on past the first one, even when it is NULL.
    list.insert(QStringLiteral("'13800138000"), QStringLiteral("浙江省 杭州市 西湖区 某某路8号"));
    list.showAllRecords();
    optimiseRecipientAddresses(&list.query, list.showAllRecords);
    const QList<QVariantList> rows = list.rows(QStringLiteral("b,c"));
    QCOMPARE(rows.at(0), QVariantList({phoneAfter, addressAfter}));
    // The row after a NULL one is still done.
    QCOMPARE(rows.at(1), QVariantList({QStringLiteral("13800138000"), kZhejiang}));
    // Two reloads: the test's own at the start and one from the clean-up.
    QCOMPARE(list.reloads, 2);
}

void TestCleanup::onlyListedRecordsAreRebuilt() {
    test::TestEnv env;
    List list;
    const QString shop = QStringLiteral("浙江省 杭州市 西湖区 某某路8号");
    list.insert(QStringLiteral("'13925130165"), shop, QStringLiteral("申通快递"));
    list.insert(QStringLiteral("'13800138000"), shop, QStringLiteral("顺丰"));
    // Narrowed to one courier: the other record stays outside the rebuild.
    openQuery(&list.query, QStringLiteral("select * from data where d like '%申通%' order by b"));
    optimiseRecipientAddresses(&list.query, list.showAllRecords);
    const QList<QVariantList> rows = list.rows(QStringLiteral("b,c"));
    QCOMPARE(rows.at(0), QVariantList({QStringLiteral("13925130165"), kZhejiang}));
    // The unlisted record keeps its apostrophe and its blank-separated address.
    QCOMPARE(rows.at(1), QVariantList({QStringLiteral("'13800138000"), shop}));
    QCOMPARE(list.query.recordCount(), 2); // reloaded with all records
}

void TestCleanup::runningTwiceChangesNothing() {
    test::TestEnv env;
    List list;
    for (const char* a :
         {"浙江省 杭州市 西湖区 浙江省杭州市西湖区某某路8号", "北京 北京市 朝阳区 建国路88号",
          "广东省 广州市 越秀区", "内蒙古自治区 呼和浩特市 新城区 某路1号"})
        list.insert(QStringLiteral("'13925130165"), QString::fromUtf8(a));
    list.showAllRecords();
    optimiseRecipientAddresses(&list.query, list.showAllRecords);
    // All five default columns are kept, so the second run must not touch courier, status or date
    // either.
    const QList<QVariantList> once = list.rows();
    optimiseRecipientAddresses(&list.query, list.showAllRecords);
    QCOMPARE(list.rows(), once);
    QCOMPARE(once.at(0).at(1).toString(), kZhejiang);
    // A three-part address without a street still loses its blanks. The two-character and long
    // provinces stay as they were, as the normaliseAddress rows show.
    QCOMPARE(once.at(2).at(1).toString(), QStringLiteral("广东省广州市越秀区"));
}

// The refusal is the SQL clause placed after BEFORE in a trigger that aborts the statement, and
// reloads is how often the clean-up still calls showAllRecords.
void TestCleanup::refusedCleanupChangesNothing_data() {
    QTest::addColumn<bool>("addresses"); // else the imported data clean-up
    QTest::addColumn<QString>("refusal");
    QTest::addColumn<int>("reloads");
    // Each refusal comes after an earlier statement or row was written.
    QTest::newRow("imported data: the status") << false << "UPDATE OF g ON data" << 0;
    // The trigger matches only the second record, whose stored phone begins with an apostrophe
    // (doubled inside the SQL literal), so the first record's update has already gone through.
    QTest::newRow("addresses: the second record")
        << true << "UPDATE ON data WHEN old.b='''13800138000'" << 1;
}

void TestCleanup::refusedCleanupChangesNothing() {
    QFETCH(bool, addresses);
    QFETCH(QString, refusal);
    QFETCH(int, reloads);
    test::TestEnv env;
    List list;
    list.insert(QStringLiteral("'13925130165"), QStringLiteral("浙江省 杭州市 西湖区 某某路8号"));
    list.insert(QStringLiteral("'13800138000"), QStringLiteral("北京 北京市 朝阳区 建国路88号"));
    list.showAllRecords();
    const QList<QVariantList> before = list.rows();
    // RAISE(ABORT) fails the statement and shows up as a db::DbError; its text only labels the
    // failure.
    list.connection.execBound(
        QStringLiteral("CREATE TRIGGER refuse BEFORE %1 BEGIN SELECT RAISE(ABORT, 'disk full'); "
                       "END")
            .arg(refusal),
        {});
    // Reset after the test's own reload, so only the clean-up's calls are counted.
    list.reloads = 0;
    if (addresses)
        QVERIFY_THROWS_EXCEPTION(db::DbError,
                                 optimiseRecipientAddresses(&list.query, list.showAllRecords));
    else
        QVERIFY_THROWS_EXCEPTION(
            db::DbError,
            optimiseImportedData(&list.query, QStringLiteral("申通"), list.showAllRecords));
    // Rows written before the refusal are gone as well, so the clean-up's writes are undone
    // together.
    QCOMPARE(list.rows(), before);
    QCOMPARE(list.reloads, reloads);
    if (addresses) {
        // The list shows the stored rows, not the rebuilt one in memory.
        QVERIFY(!list.query.isEditing());
        // The first record's stored phone still has its apostrophe, so the list was not left
        // showing the rebuilt value.
        list.query.first();
        QCOMPARE(list.query.fieldByName(QStringLiteral("b")).asString(),
                 QStringLiteral("'13925130165"));
    }
    // The connection is out of the transaction: the next clean-up runs.
    list.connection.execBound(QStringLiteral("DROP TRIGGER refuse"), {});
    list.showAllRecords();
    optimiseRecipientAddresses(&list.query, list.showAllRecords);
    // With the trigger dropped, the second record's phone is rewritten: the refused run left no
    // open transaction behind.
    QCOMPARE(list.rows(QStringLiteral("b")).at(1).at(0).toString(), QStringLiteral("13800138000"));
}

// Only addresses led by a three-character province and with at least four blank-separated parts in
// Chinese are rebuilt. The street is cut to 80 bytes, counting two for a Chinese character and one
// for an ASCII one, and never inside a character. Then a leading repeat of the province, city and
// district, or of the city alone, is removed. Example: "浙江省 杭州市 西湖区 " is 9 × 2 + 3 = 21 bytes.
void TestCleanup::normaliseAddress_data() {
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("expected");
    QTest::newRow("repeats removed")
        << "浙江省 杭州市 西湖区 浙江省杭州市西湖区某某路8号" << QString(kZhejiang);
    QTest::newRow("no repeats") << "浙江省 杭州市 西湖区 某某路8号" << QString(kZhejiang);
    QTest::newRow("only a repeated city") << "广东省 广州市 越秀区 广州市环市东路3101号(510180)"
                                          << "广东省广州市越秀区环市东路3101号(510180)";
    QTest::newRow("21 bytes") << "浙江省 杭州市 西湖区 "
                              << "浙江省杭州市西湖区";
    QTest::newRow("20 bytes") << "浙江省 杭州市 西湖区"
                              << "浙江省杭州市西湖区";
    QTest::newRow("already rebuilt") << QString(kZhejiang) << QString(kZhejiang);
    QTest::newRow("two-character province") << "北京 北京市 朝阳区 建国路88号"
                                            << "北京 北京市 朝阳区 建国路88号";
    QTest::newRow("long province") << "内蒙古自治区 呼和浩特市 新城区 某路1号"
                                   << "内蒙古自治区 呼和浩特市 新城区 某路1号";
    QTest::newRow("no district") << "浙江省 杭州市"
                                 << "浙江省 杭州市";
    QTest::newRow("ascii in the first parts") << "ABC DEF GHI 某某路"
                                              << "ABC DEF GHI 某某路";
    QTest::newRow("empty") << ""
                           << "";
    // 79 one-byte characters, then a two-byte one across the 80-byte limit.
    QTest::newRow("cut falls inside a character")
        << QStringLiteral("浙江省 杭州市 西湖区 ") + QString(79, QLatin1Char('A')) +
               QStringLiteral("路X")
        << QStringLiteral("浙江省杭州市西湖区") + QString(79, QLatin1Char('A'));
    QTest::newRow("40 characters fill 80 bytes")
        << QStringLiteral("浙江省 杭州市 西湖区 ") + QString(41, QChar(0x8DEF))
        << QStringLiteral("浙江省杭州市西湖区") + QString(40, QChar(0x8DEF));
    // The cut comes first: a district cut to two characters is no repetition.
    QTest::newRow("removal after the cut")
        << QStringLiteral("浙江省 杭州市 西湖区 ") + QString(38, QChar(0x8DEF)) +
               QStringLiteral("西湖区")
        << QStringLiteral("浙江省杭州市西湖区") + QString(38, QChar(0x8DEF)) +
               QStringLiteral("西湖");
}

void TestCleanup::normaliseAddress() {
    QFETCH(QString, address);
    QFETCH(QString, expected);
    QCOMPARE(tolvi::normaliseAddress(address), expected);
    // Normalising the result again changes nothing, so each row also proves the clean-up can run
    // twice.
    QCOMPARE(tolvi::normaliseAddress(expected), expected);
}

QTEST_GUILESS_MAIN(TestCleanup)
#include "tst_cleanup.moc"
