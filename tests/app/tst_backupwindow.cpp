// The backup window as the program opens it: the login log and the rights
// around a restore, and what the seller sees when closing it fails.
#include "app/ProgramFixture.h"
#include "maintenance/Trepair.h"
#include "operators/AdminPasswordDialog.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <QTest>
#include <QTimer>

using namespace tolvi;

namespace {

// Reads a whole file. An unreadable file gives an empty array, which compares equal to another
// unreadable one.
QByteArray bytes(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A sound database of this program at path, then changed by statements.
void makeCopy(const QString& path, const QStringList& statements) {
    test::TestEnv::makeDatabase(path);
    // Each statement runs through execBound with an empty value list.
    db::Connection c;
    c.openFile(path, kDatabasePassword);
    for (const QString& sql : statements)
        c.execBound(sql, {});
}

// Runs the program's backup command and returns the Trepair window found among the top-level
// widgets: the last one found, or null when there is none.
Trepair* openBackupWindow(test::Program& p) {
    p.main->commands().backup();
    Trepair* window = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<Trepair*>(w))
            window = found;
    return window;
}

bool anyWindowVisible() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && w->isWindow())
            return true;
    return false;
}

// Answers the super administrator's password dialog once it is shown: each
// password in turn, then 取消 if none was accepted.
struct PasswordAnswers {
    QStringList passwords;
    int shown = 0;
    QTimer timer;
    explicit PasswordAnswers(QStringList answers) : passwords(std::move(answers)) {
        // Polls every 10 ms, so it also fires inside the event loop the modal dialog runs; ticks
        // that find no such dialog do nothing.
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            auto* d = qobject_cast<AdminPasswordDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            // shown counts the ticks that found the dialog, and the test compares it with the
            // expected number of dialogs. Each such tick ends with the dialog accepted or 取消
            // clicked.
            ++shown;
            for (const QString& pw : passwords) {
                d->passwordBox->setText(pw);
                d->okButton->click();
                if (!d->isVisible())
                    return;
            }
            d->cancelButton->click();
        });
        timer.start();
    }
};

} // namespace

class TestBackupWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { initialiseApplication(*qApp); }
    void restoreStartsAFreshLoginRowThatTheCloseStamps();
    void closingOntoAFileOfOtherColumnsKeepsAWindow();
    void restoreAsksOrdinaryOperatorsForTheAdministratorPassword_data();
    void restoreAsksOrdinaryOperatorsForTheAdministratorPassword();
};

// After a login on a fresh database, the session is row 1 of rz. The copy holds two rows for 王五,
// and the first never ended. After the restore, the login goes on as a new row 3 appended after
// them, and closing the main window stamps that row's end; both times fall on today.
void TestBackupWindow::restoreStartsAFreshLoginRowThatTheCloseStamps() {
    test::Program p;
    QVERIFY(p.login(kSuperAdministrator, kInitialPassword));
    QCOMPARE(p.main->sessionId(), 1);
    // In the copy, row 1 is a stranger's session that has not ended.
    const QString copy = p.env.path(QStringLiteral("copy.mdb"));
    makeCopy(copy, {QStringLiteral("insert into rz (username, btime) values "
                                   "('王五', '2026-01-01 08:00:00')"),
                    QStringLiteral("insert into rz (username, btime, jtime) values "
                                   "('王五', '2026-01-02 08:00:00', '2026-01-02 18:00:00')")});

    Trepair* window = openBackupWindow(p);
    QVERIFY(window);
    window->restorePathBox->setText(copy);
    // The queued Yes answers the question whether data.mdb may be replaced.
    p.env.platform()->answers.enqueue(MsgButton::Yes);
    window->restoreButton->click();
    QCOMPARE(p.env.platform()->lastText(), QStringLiteral("数据库恢复成功！"));
    QVERIFY(window->close());
    QVERIFY(p.main->isVisible());
    QCOMPARE(p.main->sessionId(), 3);
    QCOMPARE(p.main->operatorSession().sessionId, 3);

    p.main->close();
    const auto rz = p.rows(QStringLiteral("select id, username, btime, jtime from rz order by id"));
    QCOMPARE(rz.rows.size(), size_t(3));
    QVERIFY2(rz.rows[0].values[3].isNull(), "the stranger's session keeps its open end");
    QCOMPARE(rz.rows[2].values[1].toString(), kSuperAdministrator);
    const QString today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QVERIFY(rz.rows[2].values[2].toString().startsWith(today));
    QVERIFY(rz.rows[2].values[3].toString().startsWith(today));
}

// The backup window hides the main window, and data.mdb is then swapped for a file whose data
// table has only columns a and b. Closing must show exactly one error and still leave some window
// visible.
void TestBackupWindow::closingOntoAFileOfOtherColumnsKeepsAWindow() {
    test::Program p;
    QVERIFY(p.login(kSuperAdministrator, kInitialPassword));
    Trepair* window = openBackupWindow(p);
    QVERIFY(window);
    QVERIFY(!p.main->isVisible());
    // Another program puts a file of other columns in place meanwhile.
    const QString other = p.env.path(QStringLiteral("other.mdb"));
    makeCopy(other, {QStringLiteral("drop table data"),
                     QStringLiteral("create table data (a text, b text)")});
    QVERIFY(QFile::remove(p.env.dataMdb()));
    QVERIFY(QFile::copy(other, p.env.dataMdb()));

    p.env.platform()->clear();
    window->close();
    QCoreApplication::processEvents();
    QVERIFY2(anyWindowVisible(), "the seller must never be left without a window");
    QCOMPARE(p.env.platform()->messages.size(), 1);
    QCOMPARE(p.env.platform()->messages[0].kind, test::Message::Error);
}

// 张三 logs in with his own password 1, which the dialog rejects; 888 is the password that lets the
// restore go on. dialogs is how often the administrator dialog appears, and texts lists the
// messages shown, questions left out.
void TestBackupWindow::restoreAsksOrdinaryOperatorsForTheAdministratorPassword_data() {
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("passwords");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("super administrator: not asked")
        << kSuperAdministrator << QStringList{} << 0 << QStringList{"数据库恢复成功！"};
    QTest::newRow("operator, right password")
        << "张三" << QStringList{"888"} << 1 << QStringList{"数据库恢复成功！"};
    QTest::newRow("operator, wrong then right")
        << "张三" << QStringList{"1", "888"} << 1 << QStringList{"密码不对！", "数据库恢复成功！"};
    QTest::newRow("operator, own password then 取消")
        << "张三" << QStringList{"1"} << 1 << QStringList{"密码不对！"};
    QTest::newRow("operator, 取消") << "张三" << QStringList{} << 1 << QStringList{};
}

void TestBackupWindow::restoreAsksOrdinaryOperatorsForTheAdministratorPassword() {
    QFETCH(QString, user);
    QFETCH(QStringList, passwords);
    QFETCH(int, dialogs);
    QFETCH(QStringList, texts);
    test::Program p;
    // rows() runs the insert that adds the operator 张三 with password 1.
    p.rows(QStringLiteral("insert into userdb values ('张三', '1')"));
    QVERIFY(p.login(user, user == kSuperAdministrator ? kInitialPassword : QStringLiteral("1")));
    const QString copy = p.env.path(QStringLiteral("copy.mdb"));
    makeCopy(copy, {QStringLiteral("insert into data (a) values ('备份里的')")});

    Trepair* window = openBackupWindow(p);
    QVERIFY(window);
    // The file as it was before the restore, to show that a refused restore leaves data.mdb
    // unchanged byte for byte.
    const QByteArray before = bytes(p.env.dataMdb());
    // Backing up stays open to everybody.
    window->backupPathBox->setText(p.env.path(QStringLiteral("mine.mdb")));
    p.env.platform()->clear();
    window->backupButton->click();
    QCOMPARE(p.env.platform()->texts(), QStringList{QStringLiteral("数据库备份成功！")});

    PasswordAnswers answers(passwords);
    p.env.platform()->clear();
    p.env.platform()->answers.enqueue(MsgButton::Yes); // replace data.mdb
    window->restorePathBox->setText(copy);
    window->restoreButton->click();
    QCOMPARE(answers.shown, dialogs);
    QStringList shown; // without the copy's replace question
    for (const test::Message& m : p.env.platform()->messages)
        if (m.kind != test::Message::Question)
            shown.append(m.text);
    QCOMPARE(shown, texts);
    // The copy's data table holds one row, while a refused restore keeps the fresh database with
    // its empty data table, so the count is 1 or 0.
    const bool restored = texts.contains(QStringLiteral("数据库恢复成功！"));
    if (!restored)
        QCOMPARE(bytes(p.env.dataMdb()), before);
    QVERIFY(window->close());
    QCOMPARE(p.rows(QStringLiteral("select a from data")).rows.size(), size_t(restored ? 1 : 0));
}

QTEST_MAIN(TestBackupWindow)
#include "tst_backupwindow.moc"
