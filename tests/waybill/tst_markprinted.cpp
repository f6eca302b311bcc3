// Marking printed records: the operation on a real data.mdb (exactly the
// given records, all or none) and the question around it.
#include "data/Schema.h"
#include "data/db/Connection.h"
#include "support/TestEnv.h"
#include "waybill/MarkPrinted.h"
#include "waybill/PrintedStatus.h"

#include <QTest>
#include <sqlcipher/sqlite3.h>

using namespace tolvi;

namespace {

// Builds a TestEnv, opens the main connection on it and inserts four rows named 甲, 乙, 丙, 丁 with g
// set to 未打印. Their rowids are kept in insertion order, so ids[i] is the i-th row.
struct Records {
    test::TestEnv env;
    db::Connection c;
    QList<qint64> ids;
    Records() {
        c.open(mainConnectionString());
        for (const char* name : {"甲", "乙", "丙", "丁"}) {
            c.execBound(QStringLiteral("INSERT INTO data (a, g) VALUES (?, '未打印')"),
                        {QString::fromUtf8(name)});
            ids << c.lastInsertRowid();
        }
    }
    // Reads the g column in rowid order, so index i here matches ids[i] and the row order built by
    // the constructor.
    QStringList statuses() {
        QStringList out;
        for (const db::Row& r : c.select(QStringLiteral("select g from data order by rowid")).rows)
            out << r.values.value(0).toString();
        return out;
    }
    // Installs a BEFORE UPDATE trigger that aborts with 'disk full' for the row whose a equals
    // name. This makes exactly one row's update fail inside a larger operation. The name is
    // spliced into the SQL text, not bound.
    void refuseUpdateOf(const QString& name) {
        c.execBound(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON data WHEN old.a='%1' "
                                   "BEGIN SELECT RAISE(ABORT, 'disk full'); END")
                        .arg(name),
                    {});
    }
};

const QString kPrinted = QStringLiteral("已打印");
const QString kNotPrinted = QStringLiteral("未打印");

} // namespace

class TestMarkPrinted : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void marksExactlyTheGivenRecords();
    void refusedRecordMarksNone();
    void questionDecides_data();
    void questionDecides();
};

void TestMarkPrinted::marksExactlyTheGivenRecords() {
    Records r;
    // An empty id list changes nothing and returns 0.
    QCOMPARE(markPrinted(r.c, {}), 0);
    // ids[3] + 50 names no inserted row, so three ids give a count of 2.
    QCOMPARE(markPrinted(r.c, {r.ids[1], r.ids[3], r.ids[3] + 50}), 2);
    // A nonzero autocommit means the call left no transaction open.
    QVERIFY(sqlite3_get_autocommit(r.c.handle()));
    QCOMPARE(r.statuses(), (QStringList{kNotPrinted, kPrinted, kNotPrinted, kPrinted}));
}

void TestMarkPrinted::refusedRecordMarksNone() {
    Records r;
    r.refuseUpdateOf(QStringLiteral("丙")); // the second of the three
    // 丙 is ids[2]. If ids[0] was updated before the trigger fired, the all-unprinted statuses
    // below show that update was undone too.
    QVERIFY_THROWS_EXCEPTION(db::DbError, markPrinted(r.c, {r.ids[0], r.ids[2], r.ids[3]}));
    // Even after the throw, no transaction is left open on the connection.
    QVERIFY(sqlite3_get_autocommit(r.c.handle()));
    QCOMPARE(r.statuses(), QStringList(4, kNotPrinted));
}

// yes is the button given to the question, refuse makes the database block 乙 (ids[1]), and marked
// is the expected return value, which also gives the expected number of reloads.
void TestMarkPrinted::questionDecides_data() {
    QTest::addColumn<bool>("yes");
    QTest::addColumn<bool>("refuse");
    QTest::addColumn<bool>("marked");
    QTest::newRow("是") << true << false << true;
    QTest::newRow("否") << false << false << false;
    QTest::newRow("是, database refuses") << true << true << false;
}

void TestMarkPrinted::questionDecides() {
    QFETCH(bool, yes);
    QFETCH(bool, refuse);
    QFETCH(bool, marked);
    Records r;
    if (refuse)
        r.refuseUpdateOf(QStringLiteral("乙"));
    test::ScriptedPlatform* platform = r.env.platform();
    // The scripted platform hands this button back as the answer to the next question asked.
    platform->answers.enqueue(yes ? MsgButton::Yes : MsgButton::No);
    int reloads = 0;
    // The callback counts reloads. It must run once when marking succeeds and never when the
    // answer is No or the update fails.
    QCOMPARE(offerToMarkPrinted(nullptr, &r.c, {r.ids[0], r.ids[1]}, [&] { ++reloads; }), marked);
    QCOMPARE(reloads, int(marked));
    QCOMPARE(platform->messages.front().kind, test::Message::Question);
    QCOMPARE(platform->messages.front().text, markPrintedQuestionText(2));
    // A refused update adds one error message after the question, and it carries the database's
    // own text.
    QCOMPARE(platform->messages.size(), refuse ? 2 : 1);
    if (refuse) {
        QCOMPARE(platform->messages.back().kind, test::Message::Error);
        QVERIFY(platform->lastText().contains(QStringLiteral("disk full")));
    }
    // Only the two offered records, ids[0] and ids[1], change, and only when marking succeeded.
    QCOMPARE(r.statuses(), marked ? (QStringList{kPrinted, kPrinted, kNotPrinted, kNotPrinted})
                                  : QStringList(4, kNotPrinted));
}

QTEST_MAIN(TestMarkPrinted)
#include "tst_markprinted.moc"
