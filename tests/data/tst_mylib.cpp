// The shared query helpers of module mylib.
#include "data/Dm.h"
#include "data/Mylib.h"
#include "data/Schema.h"
#include "support/TestEnv.h"

#include <QTest>

using namespace tolvi;

// Checks mylib's helpers on the main database opened through Tdmfm with mainConnectionString(),
// each test creating its own TestEnv first. openGroupedQuery writes a "select X from T group by X
// order by X" statement, execQuery returns the count of changed rows and leaves the query closed,
// and sqlText lets any text survive a single-quoted literal.
class TestMylib : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void groupedQueryStatementAndOrder();
    void execQueryReportsChanges();
    void quotedValuesRoundTrip();
};

void TestMylib::groupedQueryStatementAndOrder() {
    test::TestEnv env;
    Tdmfm dm(mainConnectionString());
    // The duplicate b collapses to one group, and kSuperAdministrator, already in userdb, sorts
    // after a, b and c.
    for (const char* u : {"b", "a", "b", "c"})
        dm.ADOConnection1->exec(QStringLiteral("insert into userdb values ('%1','1')").arg(u));
    openGroupedQuery(dm.ADOQuery1, "username", "userdb");
    QCOMPARE(dm.ADOQuery1->sql().join("\n"),
             QStringLiteral("select username from userdb group by username order by username"));
    QStringList got;
    for (; !dm.ADOQuery1->eof(); dm.ADOQuery1->next())
        got << dm.ADOQuery1->fieldByName("username").asString();
    QCOMPARE(got, (QStringList{"a", "b", "c", kSuperAdministrator}));
}

void TestMylib::execQueryReportsChanges() {
    test::TestEnv env;
    Tdmfm dm(mainConnectionString());
    // No row matches, so 0. The query is not left open after execQuery.
    QCOMPARE(execQuery(dm.ADOQuery1, "update userdb set passwd='1' where username='nobody'"), 0);
    QVERIFY(!dm.ADOQuery1->isOpen());
    QCOMPARE(execQuery(dm.ADOQuery1, "Insert into userdb values ('a','1')"), 1);
    // 2 counts the row just added plus kSuperAdministrator's.
    QCOMPARE(execQuery(dm.ADOQuery1, "update userdb set passwd='2'"), 2);
}

void TestMylib::quotedValuesRoundTrip() {
    test::TestEnv env;
    Tdmfm dm(mainConnectionString());
    // Mixes single and double quotes, a backslash and the like wildcards % and _. Matching uses =,
    // so these must all come back as written.
    const QString name = "O'Neil ''x'' \\ % _ \"q\"";
    execQuery(dm.ADOQuery1, "Insert into userdb values ('" + sqlText(name) + "'" + ",'1')");
    openQuery(dm.ADOQuery1, "select username from userdb where username='" + sqlText(name) + "'");
    QCOMPARE(dm.ADOQuery1->recordCount(), 1);
    QCOMPARE(dm.ADOQuery1->fieldByName("username").asString(), name);
}

QTEST_MAIN(TestMylib)
#include "tst_mylib.moc"
