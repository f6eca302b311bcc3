// The login window against a real data.mdb.
#include "data/Dm.h"
#include "data/Schema.h"
#include "operators/LoginHost.h"
#include "operators/OperatorSession.h"
#include "operators/Tloginfm.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

using namespace tolvi;

namespace {

// Records each host callback name in call order, so tests compare the exact sequence. sessionId
// stays 0 unless setSessionId is called.
struct RecordingHost : LoginHost {
    QStringList calls;
    QString user;
    int sessionId = 0;
    void showAllRecords() override { calls << "showAllRecords"; }
    void closeMainWindow() override { calls << "closeMainWindow"; }
    void operatorLoggedIn(const QString& u) override {
        calls << "loggedIn";
        user = u;
    }
    void setSessionId(int id) override { sessionId = id; }
};

// Counts session rows in rz through the window's own data module; a count query always returns one
// row, so rows[0] exists.
int rzRows(Tdmfm& dm) {
    return dm.ADOConnection1->select("select count(*) from rz").rows[0].values[0].toInt();
}

} // namespace

class TestLogin : public QObject {
    Q_OBJECT
private:
    // init and cleanup give each test a new OperatorSession, which Tloginfm fills on a successful
    // login.
    std::unique_ptr<OperatorSession> session;

private Q_SLOTS:
    // A fresh session per test: nobody logged in, no restriction.
    void init() { session = std::make_unique<OperatorSession>(); }
    void cleanup() { session.reset(); }
    void successWritesOneSessionRow();
    void closingWithoutLoginEndsProgram();
    void refusedLogins_data();
    void refusedLogins();
    void emptyUserTable();
    void leadingBlankIsNotTheAdministrator();
    void passwordBoxFiltersKeysAndEnterMovesFocus();
};

void TestLogin::successWritesOneSessionRow() {
    test::TestEnv env;
    Tdmfm dm(mainConnectionString());
    // With one operator added there are two names in the list.
    dm.ADOConnection1->exec("insert into userdb values ('张三','123')");
    RecordingHost host;
    Tloginfm login(&dm, session.get(), &host);
    login.show();
    // first name in ascending order is preset
    QCOMPARE(login.userBox()->count(), 2);
    QCOMPARE(login.userBox()->currentIndex(), 0);
    login.userBox()->setCurrentText(kSuperAdministrator);
    // The blanks around the password are trimmed before the check.
    login.passwordBox()->setText(" " + kInitialPassword + " ");
    login.loginButton()->click();
    QVERIFY(!login.isVisible());
    // Only after a successful login does the host see loggedIn, which follows showAllRecords.
    QCOMPARE(host.calls, (QStringList{"showAllRecords", "loggedIn"}));
    QCOMPARE(host.user, kSuperAdministrator);
    // The single rz row gives the session id passed to both the host and the session, the
    // operator's name, a btime starting with today's date as yyyy-MM-dd, and a jtime that is still
    // null.
    const auto rz = dm.ADOConnection1->select("select id, username, btime, jtime from rz");
    QCOMPARE(rz.rows.size(), size_t(1));
    QCOMPARE(host.sessionId, rz.rows[0].values[0].toInt());
    QCOMPARE(session->sessionId, host.sessionId);
    QCOMPARE(rz.rows[0].values[1].toString(), kSuperAdministrator);
    QVERIFY(
        rz.rows[0].values[2].toString().startsWith(QDate::currentDate().toString("yyyy-MM-dd")));
    QVERIFY(rz.rows[0].values[3].isNull());
    QVERIFY(!session->isRestricted());
    QVERIFY(env.platform()->messages.isEmpty());
}

void TestLogin::closingWithoutLoginEndsProgram() {
    test::TestEnv env;
    Tdmfm dm(mainConnectionString());
    RecordingHost host;
    Tloginfm login(&dm, session.get(), &host);
    login.show();
    login.passwordBox()->setText("000");
    // A wrong password leaves the window open, so the close box can still be used afterwards.
    login.loginButton()->click(); // a failed try first
    QVERIFY(login.isVisible());
    login.reject(); // the close box
    // showAllRecords is recorded even though no login succeeded; closing then calls
    // closeMainWindow, and neither an rz row nor a session id is written.
    QCOMPARE(host.calls, (QStringList{"showAllRecords", "closeMainWindow"}));
    QCOMPARE(rzRows(dm), 0);
    QCOMPARE(host.sessionId, 0);
}

// Every credential failure shows the same text, so an unknown user cannot be told from a wrong
// password. The duplicated name is refused even with its right password. Names and passwords with
// quotes must not change the query's outcome. Blank user or password text is trimmed to empty and
// gets its own message.
void TestLogin::refusedLogins_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << kSuperAdministrator << "999"
                                    << "密码不正确！请重新输入！";
    QTest::newRow("unknown user") << "李四" << kInitialPassword << "密码不正确！请重新输入！";
    QTest::newRow("duplicate rows") << "重复"
                                    << "111"
                                    << "密码不正确！请重新输入！";
    QTest::newRow("quote in name")
        << kSuperAdministrator + "' --" << kInitialPassword << "密码不正确！请重新输入！";
    QTest::newRow("quote or true") << "x' or '1'='1"
                                   << "x' or '1'='1"
                                   << "密码不正确！请重新输入！";
    QTest::newRow("blank user") << "   " << kInitialPassword << "必须选择用户！";
    QTest::newRow("blank password") << kSuperAdministrator << "  "
                                    << "必须输入密码！";
}

void TestLogin::refusedLogins() {
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, message);
    test::TestEnv env;
    Tdmfm dm(mainConnectionString());
    // Two identical rows give the name used by the "duplicate rows" case.
    dm.ADOConnection1->exec("insert into userdb values ('重复','111')");
    dm.ADOConnection1->exec("insert into userdb values ('重复','111')");
    RecordingHost host;
    Tloginfm login(&dm, session.get(), &host);
    login.show();
    // setEditText types into the box's line edit, so names that are not listed can be tried.
    login.userBox()->setEditText(user);
    login.passwordBox()->setText(password);
    login.loginButton()->click();
    QVERIFY(login.isVisible());
    QCOMPARE(env.platform()->texts(), QStringList{message});
    QVERIFY(host.calls.isEmpty());
    QCOMPARE(rzRows(dm), 0);
    // Only the credential failure clears the password box; the blank-input messages leave it as
    // typed.
    if (message.startsWith("密码不正确")) {
        QVERIFY(login.passwordBox()->text().isEmpty());
    }
}

// With userdb empty the box has no names and no text, so a login attempt asks for a user.
void TestLogin::emptyUserTable() {
    test::TestEnv env;
    Tdmfm dm(mainConnectionString());
    dm.ADOConnection1->exec("delete from userdb");
    RecordingHost host;
    Tloginfm login(&dm, session.get(), &host);
    login.show();
    QCOMPARE(login.userBox()->count(), 0);
    QCOMPARE(login.userBox()->currentText(), QString());
    login.passwordBox()->setText("1");
    login.loginButton()->click();
    QCOMPARE(env.platform()->texts(), QStringList{"必须选择用户！"});
}

// The user name is not trimmed: a row whose name has a leading blank logs in under that name, is
// not the super administrator, is restricted, and its rz row keeps the blank.
void TestLogin::leadingBlankIsNotTheAdministrator() {
    test::TestEnv env;
    Tdmfm dm(mainConnectionString());
    dm.ADOConnection1->exec("insert into userdb values (' 超级管理员','555')");
    RecordingHost host;
    Tloginfm login(&dm, session.get(), &host);
    login.show();
    login.userBox()->setEditText(" " + kSuperAdministrator);
    login.passwordBox()->setText("555");
    login.loginButton()->click();
    QVERIFY(!login.isVisible());
    QCOMPARE(session->userName, " " + kSuperAdministrator);
    QVERIFY(!session->isSuperAdministrator());
    QVERIFY(session->isRestricted());
    QCOMPARE(dm.ADOConnection1->select("select username from rz").rows[0].values[0].toString(),
             " " + kSuperAdministrator);
}

void TestLogin::passwordBoxFiltersKeysAndEnterMovesFocus() {
    test::TestEnv env;
    Tdmfm dm(mainConnectionString());
    RecordingHost host;
    Tloginfm login(&dm, session.get(), &host);
    login.show();
    // The window is made active so focus changes are real and QApplication::focusWidget reports
    // them.
    QApplication::setActiveWindow(&login);
    login.passwordBox()->setFocus();
    // "a1!B -'9" keeps only "a1B9": punctuation, the blank and the quote are dropped.
    QTest::keyClicks(login.passwordBox(), "a1!B -'9");
    QCOMPARE(login.passwordBox()->text(), QStringLiteral("a1B9"));
    QTest::keyClick(login.passwordBox(), Qt::Key_Return);
    QVERIFY(login.isVisible()); // Enter does not log in by itself
    QCOMPARE(QApplication::focusWidget(), login.loginButton());
    login.userBox()->setFocus();
    // Return in the user box's line edit moves on to the password box.
    QTest::keyClick(login.userBox()->lineEdit(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), login.passwordBox());
}

QTEST_MAIN(TestLogin)
#include "tst_login.moc"
