// The password change window against a real data.mdb.
#include "data/Dm.h"
#include "data/Schema.h"
#include "operators/Tchangepassfm.h"
#include "support/TestEnv.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

using namespace tolvi;

namespace {

// Reads through a connection of its own, not the window's, so the check sees what was written to
// data.mdb. Only the first matching row is read. A name with no row gives "<no row>", which lets
// operatorGoneMeanwhile tell a deleted operator from an empty password.
QString storedPassword(const QString& name) {
    db::Connection c;
    c.openFile(QStringLiteral("data.mdb"), kDatabasePassword);
    const auto r =
        c.selectBound(QStringLiteral("select passwd from userdb where username=?"), {name});
    return r.rows.empty() ? QStringLiteral("<no row>") : r.rows[0].values.at(0).toString();
}

// Runs one statement on a separate connection, so userdb can be changed behind the window's back,
// before or after the window has loaded its names.
void runSql(const QString& sql) {
    db::Connection c;
    c.openFile(QStringLiteral("data.mdb"), kDatabasePassword);
    c.exec(sql);
}

// Members are built in declaration order, so env exists before dm opens its connection. The window
// is created in the body only after the two operators are inserted, so they are among the names it
// shows.
struct Fixture {
    test::TestEnv env;
    Tdmfm dm{mainConnectionString()};
    // A QPointer turns null if the window deletes itself after a change with closeWhenDoneBox
    // ticked. The destructor's delete is then a delete of null, which does nothing.
    QPointer<Tchangepassfm> window;

    Fixture() {
        runSql(QStringLiteral("insert into userdb values ('张三','abc')"));
        runSql(QStringLiteral("insert into userdb values ('李四','Xy9')"));
        window = new Tchangepassfm(&dm);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window));
    }
    ~Fixture() { delete window; }
    // The scripted platform collects the message boxes the window raises, so tests compare their
    // texts and kinds instead of clicking real dialogs.
    test::ScriptedPlatform* p() const { return env.platform(); }
    // findText returns -1 for an empty or unlisted name, and setCurrentIndex(-1) leaves no
    // operator chosen; the "no operator chosen" row passes "" to get exactly that state.
    void fill(const QString& name, const QString& oldPw, const QString& newPw,
              const QString& repeat) {
        window->operatorBox->setCurrentIndex(window->operatorBox->findText(name));
        window->oldPasswordBox->setText(oldPw);
        window->newPasswordBox->setText(newPw);
        window->repeatPasswordBox->setText(repeat);
    }
};

} // namespace

class TestChangepass : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensWithDistinctSortedOperatorsAndNoneChosen();
    void focusChainAndKeyFilter();
    void refusedChanges_data();
    void refusedChanges();
    void operatorGoneMeanwhile();
    void changeClosesOrStaysOpen_data();
    void changeClosesOrStaysOpen();
};

void TestChangepass::opensWithDistinctSortedOperatorsAndNoneChosen() {
    Fixture f;
    // A second row with an existing name is added after the fixture's window was built, so the
    // window is rebuilt to read the table again and must show that name once.
    runSql(QStringLiteral("insert into userdb values ('张三','dup')"));
    delete f.window;
    f.window = new Tchangepassfm(&f.dm);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowActive(f.window));
    QCOMPARE(f.window->windowTitle(), QStringLiteral("更改密码"));
    QStringList items;
    for (int i = 0; i < f.window->operatorBox->count(); ++i)
        items.append(f.window->operatorBox->itemText(i));
    QStringList expected{kSuperAdministrator, QStringLiteral("张三"), QStringLiteral("李四")};
    // std::sort on QStringList orders by UTF-16 code units, so the window's list is expected in
    // that same order with the duplicate removed.
    std::sort(expected.begin(), expected.end());
    QCOMPARE(items, expected);
    // Nothing is preselected, so clicking the change button without picking a name is refused.
    QCOMPARE(f.window->operatorBox->currentIndex(), -1);
    QVERIFY(!f.window->operatorBox->isEditable());
    QVERIFY(f.window->operatorBox->hasFocus());
    QVERIFY(f.window->closeWhenDoneBox->isChecked());
    for (QLineEdit* box :
         {f.window->oldPasswordBox, f.window->newPasswordBox, f.window->repeatPasswordBox}) {
        QCOMPARE(box->maxLength(), 10);
        QCOMPARE(box->echoMode(), QLineEdit::Password);
    }
    QCOMPARE(f.window->repeatPasswordBox->accessibleName(), QStringLiteral("新密码重复"));
}

void TestChangepass::focusChainAndKeyFilter() {
    Fixture f;
    // Down in the operator box moves on to the old password box.
    QTest::keyClick(f.window->operatorBox, Qt::Key_Down);
    QVERIFY(f.window->oldPasswordBox->hasFocus());
    // "a b#1密" ends as "ab1": the blank, '#' and the CJK character are dropped while ASCII letters
    // and digits stay.
    test::typeText(f.window->oldPasswordBox, QStringLiteral("a b#1密"));
    QCOMPARE(f.window->oldPasswordBox->text(), QStringLiteral("ab1"));
    QTest::keyClick(f.window->oldPasswordBox, Qt::Key_Return);
    QVERIFY(f.window->newPasswordBox->hasFocus());
    // Key_Enter is the keypad key, so both Return and Enter move to the next box.
    QTest::keyClick(f.window->newPasswordBox, Qt::Key_Enter);
    QVERIFY(f.window->repeatPasswordBox->hasFocus());
    QTest::keyClick(f.window->repeatPasswordBox, Qt::Key_Return);
    QVERIFY(f.window->changeButton->hasFocus());
    // Return on the last box only focuses the change button; no message proves the change never
    // ran.
    QVERIFY2(f.p()->messages.isEmpty(), "Enter alone never runs the change");
}

// Each row is one refused input. kind is the expected message category, focused is the accessible
// name of the widget that must own the focus afterwards, and emptied names the box whose text must
// be cleared.
void TestChangepass::refusedChanges_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("oldPw");
    QTest::addColumn<QString>("newPw");
    QTest::addColumn<QString>("repeat");
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focused"); // accessible name of the box that gets the focus
    QTest::addColumn<QString>("emptied"); // box that was emptied, or ""
    const int warn = test::Message::Warning, info = test::Message::Information;
    // Two blanks count as no old password, so the old password is trimmed before it is checked.
    QTest::newRow("no old password") << "张三"
                                     << "  "
                                     << "new1"
                                     << "new1" << warn << "必须输入旧口令！"
                                     << "输入旧密码"
                                     << "";
    QTest::newRow("no new password") << "张三"
                                     << "abc"
                                     << ""
                                     << "" << warn << "新口令长度不能为空！"
                                     << "输入新密码"
                                     << "";
    // "new1" against "NEW1" is refused, so the two new passwords are compared case-sensitively.
    // This case is reported as Information, and the repeat box is cleared and focused.
    QTest::newRow("repeat differs in case")
        << "张三"
        << "abc"
        << "new1"
        << "NEW1" << info << "两次输入的密码不一致！请重新输入！"
        << "新密码重复"
        << "新密码重复";
    QTest::newRow("no operator chosen") << ""
                                        << "abc"
                                        << "new1"
                                        << "new1" << warn << "没有修改任何用户！请先选择操作员。"
                                        << "选择操作员"
                                        << "";
    // The other operator's password is given, so the old password is checked against the chosen
    // operator's row only.
    QTest::newRow("wrong old password") << "张三"
                                        << "Xy9"
                                        << "new1"
                                        << "new1" << warn << "旧密码不正确！密码没有修改。"
                                        << "输入旧密码"
                                        << "输入旧密码";
    // "xy9" against the stored "Xy9" is refused, so the old-password comparison is case-sensitive
    // too.
    QTest::newRow("old password in other case") << "李四"
                                                << "xy9"
                                                << "new1"
                                                << "new1" << warn << "旧密码不正确！密码没有修改。"
                                                << "输入旧密码"
                                                << "输入旧密码";
}

void TestChangepass::refusedChanges() {
    QFETCH(QString, name);
    QFETCH(QString, oldPw);
    QFETCH(QString, newPw);
    QFETCH(QString, repeat);
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(QString, focused);
    QFETCH(QString, emptied);
    Fixture f;
    f.fill(name, oldPw, newPw, repeat);
    QTest::mouseClick(f.window->changeButton, Qt::LeftButton);
    QCOMPARE(f.p()->texts(), QStringList{message});
    QCOMPARE(int(f.p()->messages[0].kind), kind);
    // The QPointer must still be set: a refused change never closes the window.
    QVERIFY(f.window);
    QCOMPARE(QApplication::focusWidget()->accessibleName(), focused);
    for (QLineEdit* box :
         {f.window->oldPasswordBox, f.window->newPasswordBox, f.window->repeatPasswordBox})
        if (box->accessibleName() == emptied)
            QVERIFY(box->text().isEmpty());
    // Both stored passwords must be unchanged after any refusal.
    QCOMPARE(storedPassword(QStringLiteral("张三")), QStringLiteral("abc"));
    QCOMPARE(storedPassword(QStringLiteral("李四")), QStringLiteral("Xy9"));
}

// The row is deleted after the window has listed the name and the form is filled. The click must
// report the vanished operator, and storedPassword must still find no row, so the update neither
// succeeds nor puts the row back.
void TestChangepass::operatorGoneMeanwhile() {
    Fixture f;
    f.fill(QStringLiteral("张三"), QStringLiteral("abc"), QStringLiteral("n1"),
           QStringLiteral("n1"));
    runSql(QStringLiteral("delete from userdb where username='张三'"));
    QTest::mouseClick(f.window->changeButton, Qt::LeftButton);
    QCOMPARE(f.p()->texts(),
             QStringList{QStringLiteral("没有修改任何用户！操作员“张三”已不存在。")});
    QCOMPARE(storedPassword(QStringLiteral("张三")), QStringLiteral("<no row>"));
}

void TestChangepass::changeClosesOrStaysOpen_data() {
    QTest::addColumn<bool>("closeWhenDone");
    QTest::newRow("更改完毕退出 ticked") << true;
    QTest::newRow("unticked") << false;
}

void TestChangepass::changeClosesOrStaysOpen() {
    QFETCH(bool, closeWhenDone);
    Fixture f;
    f.window->closeWhenDoneBox->setChecked(closeWhenDone);
    // " abc " matches the stored "abc", so blanks around the old password are trimmed; "New9" is
    // stored exactly as typed.
    f.fill(QStringLiteral("张三"), QStringLiteral(" abc "), QStringLiteral("New9"),
           QStringLiteral("New9"));
    QTest::mouseClick(f.window->changeButton, Qt::LeftButton);
    QCOMPARE(f.p()->texts(),
             QStringList{QStringLiteral("你已经成功修改了密码！下次运行程序时生效！")});
    QCOMPARE(storedPassword(QStringLiteral("张三")), QStringLiteral("New9"));
    // The other operator's row must be untouched by the update.
    QCOMPARE(storedPassword(QStringLiteral("李四")), QStringLiteral("Xy9"));
    if (closeWhenDone) {
        // With the box ticked, ADOQuery1 is closed, and QTRY_VERIFY keeps processing events until
        // the window has been destroyed.
        QVERIFY(!f.dm.ADOQuery1->isOpen());
        QTRY_VERIFY(f.window.isNull());
    } else {
        // The short wait lets any pending close run before the window is checked to be still open,
        // with all three boxes emptied for another change.
        QTest::qWait(20);
        QVERIFY(f.window && f.window->isVisible());
        QVERIFY(f.window->oldPasswordBox->text().isEmpty());
        QVERIFY(f.window->newPasswordBox->text().isEmpty());
        QVERIFY(f.window->repeatPasswordBox->text().isEmpty());
    }
}

QTEST_MAIN(TestChangepass)
#include "tst_changepass.moc"
