// Backup and restore of data.mdb through the backup window, on real files.
#include "data/Dm.h"
#include "data/Schema.h"
#include "maintenance/Trepair.h"
#include "platform/SettingsStore.h"
#include "support/TestEnv.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace tolvi;

namespace {

// The stored backup path, as the "save" value under kKeyNembraJxc; typing in the backup path box
// writes it.
QString savedPath() {
    return SettingsStore::read(kKeyNembraJxc, QStringLiteral("save"));
}

// Names in table data, read through a connection of its own.
QStringList names(const QString& file = QStringLiteral("data.mdb")) {
    // A connection of its own can read the file while the window keeps the main connection closed.
    // The names come back sorted by column a.
    db::Connection c;
    c.openFile(file, kDatabasePassword);
    QStringList n;
    for (const auto& r : c.select(QStringLiteral("select a from data order by a")).rows)
        n.append(r.values.at(0).toString());
    return n;
}

// Inserts one row with only column a set, into data.mdb or the given file.
void addName(const QString& name, const QString& file = QStringLiteral("data.mdb")) {
    db::Connection c;
    c.openFile(file, kDatabasePassword);
    c.execBound(QStringLiteral("insert into data (a) values (?)"), {name});
}

QByteArray bytes(const QString& file) {
    QFile f(file);
    // A file that cannot be opened yields an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& file, const QByteArray& content) {
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(content);
}

// A sound database of this program at path, then changed by statements.
void makeCopy(const QString& path, const QStringList& statements) {
    // The statements run in order on the sound database, each with no bound values.
    test::TestEnv::makeDatabase(path);
    db::Connection c;
    c.openFile(path, kDatabasePassword);
    for (const QString& sql : statements)
        c.execBound(sql, {});
}

// A copy with the right key whose data pages are many; one of them in the
// middle of the file is then overwritten, as a bad sector would.
void makeDamagedCopy(const QString& path) {
    // Starts from a sound database with the program's password, so only the overwritten page can
    // make the restore checks fail.
    test::TestEnv::makeDatabase(path);
    {
        db::Connection c;
        c.openFile(path, kDatabasePassword);
        // One transaction holds the 400 rows. Each row carries 200 filler characters in z, so the
        // file grows to many 1024-byte pages.
        c.begin();
        for (int i = 0; i < 400; ++i)
            c.execBound(QStringLiteral("insert into data (a, z) values (?, ?)"),
                        {QStringLiteral("收件人%1").arg(i), QString(200, QLatin1Char('x'))});
        c.commit();
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    // Pages are counted at 1024 bytes. Requiring more than 20 keeps the overwritten page away from
    // the first pages of the file.
    const qint64 pages = f.size() / 1024;
    QVERIFY(pages > 20);
    // Writes 64 fixed bytes at 300 bytes into the middle page. For a 400-page file that is offset
    // 200 × 1024 + 300 = 205100.
    f.seek((pages / 2) * 1024 + 300);
    f.write(QByteArray(64, '\x5a'));
}

// The user's home folder of the test, so that the documents folder and "~"
// lead into the test directory.
struct Home {
    // HOME as it was before the fixture; the destructor puts it back so later tests see the real
    // value.
    QByteArray previous = qgetenv("HOME");
    QString path;
    // The home folder is created inside the test directory before HOME points to it.
    explicit Home(const QString& dir) : path(dir + QStringLiteral("/home")) {
        QDir().mkpath(path);
        qputenv("HOME", QFile::encodeName(path));
    }
    ~Home() { qputenv("HOME", previous); }
    QString file(const QString& relative) const { return path + QLatin1Char('/') + relative; }
};

struct Fixture {
    test::TestEnv env;
    // Members are built in declaration order: the test environment, then HOME pointing into it,
    // then the data module. The window made in the constructor body therefore sees the test home.
    Home home{env.dir()};
    Tdmfm dm{mainConnectionString()};
    // Only callback runs that do not throw are counted.
    int reopened = 0; // calls of the main window's callback
    // When set, the callback throws a DbError instead of counting, standing for a failed reload of
    // the main window.
    bool reloadFails = false;
    // Becomes null once the window deletes itself after a successful close, so the destructor
    // deletes only a window that is still alive.
    QPointer<Trepair> window;

    Fixture() { open(); }
    ~Fixture() { delete window; }
    void open() {
        window = new Trepair(&dm, nullptr, [this] {
            if (reloadFails)
                throw db::DbError(QStringLiteral("列表无法载入"));
            ++reopened;
        });
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    test::ScriptedPlatform* p() const { return env.platform(); }
    void click(QPushButton* b) {
        // The scripted platform's records are cleared first, so texts() and messages afterwards
        // hold only what this click showed.
        p()->clear();
        QTest::mouseClick(b, Qt::LeftButton);
    }
};

} // namespace

class TestBackup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void showClosesTheConnectionAndShowsTheBackupSection();
    void backupPathIsKeptInTheSettings();
    void backupRestoreRoundTrip();
    void browseAndHomeFolder();
    void backupTargets_data();
    void backupTargets();
    void secondBackupToTheSamePathAsks();
    void refusedRestoreSources_data();
    void refusedRestoreSources();
    void declinedReplaceLeavesTheDatabase();
    void copyOfAnEarlierVersionIsRestoredAndUpgraded();
    void openBackupFileRemembersTheLastChoice();
    void closeWithoutADatabaseStaysOpenUntilAValidRestore();
    void closeThatFailsLaterKeepsTheWindow_data();
    void closeThatFailsLaterKeepsTheWindow();
};

void TestBackup::showClosesTheConnectionAndShowsTheBackupSection() {
    Fixture f;
    QCOMPARE(f.window->windowTitle(), QStringLiteral("数据库备份"));
    // Showing the window closes the main connection. Closing the window reopens the connection and
    // its tables and runs the callback once.
    QVERIFY(!f.dm.ADOConnection1->isOpen());
    // At 345 by 137 the contents do not fit, so the vertical scroll bar shows with a positive
    // range.
    QCOMPARE(f.window->size(), QSize(345, 137));
    QVERIFY(f.window->scrollArea->verticalScrollBar()->isVisible());
    QVERIFY(f.window->scrollArea->verticalScrollBar()->maximum() > 0);
    QCOMPARE(f.window->backupPathBox->accessibleName(), QStringLiteral("备份数据的目录:"));
    // Both path boxes default to beifen.mdb in the Documents folder of the test home.
    QCOMPARE(f.window->restorePathBox->text(), f.home.file(QStringLiteral("Documents/beifen.mdb")));

    QVERIFY(f.window->close());
    QVERIFY(f.dm.ADOConnection1->isOpen());
    QVERIFY(f.dm.ADOTable5->isOpen());
    QVERIFY(f.dm.ADOTable2->isOpen());
    QCOMPARE(f.reopened, 1);
    // The window is deleted some time after the close, so the pointer is polled until it becomes
    // null.
    QTRY_VERIFY(f.window.isNull());
}

void TestBackup::backupPathIsKeptInTheSettings() {
    Fixture f;
    const QString byDefault = f.home.file(QStringLiteral("Documents/beifen.mdb"));
    QCOMPARE(f.window->backupPathBox->text(), byDefault);
    // The default path is not written to the settings until the path changes.
    QVERIFY(!SettingsStore::keyExists(kKeyNembraJxc));
    f.click(f.window->defaultButton); // already the default: nothing is written
    QVERIFY(!SettingsStore::keyExists(kKeyNembraJxc));

    f.window->backupPathBox->selectAll();
    // Typing stores the path at once, without pressing any button.
    test::typeText(f.window->backupPathBox, QStringLiteral("/备份/a.mdb"));
    QCOMPARE(savedPath(), QStringLiteral("/备份/a.mdb"));
    QVERIFY(f.window->close());

    // A new window, as after a restart, starts from the stored path.
    f.open();
    QCOMPARE(f.window->backupPathBox->text(), QStringLiteral("/备份/a.mdb"));
    // The default button puts back the default path and, because it differs from the stored one,
    // stores it.
    f.click(f.window->defaultButton);
    QCOMPARE(f.window->backupPathBox->text(), byDefault);
    QCOMPARE(savedPath(), byDefault);
    QVERIFY(f.window->close());

    // The Windows default stored by an earlier version names no usable file
    // here: the window offers this system's default instead.
    SettingsStore::write(kKeyNembraJxc, QStringLiteral("save"), QStringLiteral("D:\\beifen.mdb"));
    // The stored Windows drive path is replaced in the box by this system's default.
    f.open();
    QCOMPARE(f.window->backupPathBox->text(), byDefault);
}

// With the defaults as they are, the backup lands in the documents folder
// (made when missing) and the restore takes it from there.
void TestBackup::backupRestoreRoundTrip() {
    Fixture f;
    // The window is closed first so that the name goes into the database while the main connection
    // is open. Opening the window again closes the connection for the backup.
    QVERIFY(f.window->close());
    addName(QStringLiteral("张三"));
    f.open();
    const QString copy = f.home.file(QStringLiteral("Documents/beifen.mdb"));
    // The Documents folder does not exist yet, so the backup must create it.
    QVERIFY(!QFileInfo::exists(QFileInfo(copy).path()));
    f.click(f.window->backupButton);
    QCOMPARE(f.p()->texts(), QStringList{QStringLiteral("数据库备份成功！")});
    QCOMPARE(names(copy), QStringList{QStringLiteral("张三")});

    addName(QStringLiteral("李四")); // work after the backup, to be undone
    QCOMPARE(names().size(), 2);

    // The restore asks before replacing data.mdb. The queued Yes answers that question, which is
    // the first of the two messages.
    f.p()->answers.enqueue(MsgButton::Yes); // replace data.mdb
    f.click(f.window->restoreButton);       // the default, untouched
    QCOMPARE(f.p()->texts().size(), 2);
    QCOMPARE(f.p()->messages[0].kind, test::Message::Question);
    QCOMPARE(f.p()->lastText(), QStringLiteral("数据库恢复成功！"));
    QVERIFY2(QFileInfo::exists(copy), "the backup is copied, not moved");

    QVERIFY(f.window->close());
    QCOMPARE(f.reopened, 2); // the first window and this one
    db::Dataset fresh(f.dm.ADOConnection1);
    fresh.setSql(QStringLiteral("select a from data"));
    fresh.open();
    // Only the row from before the backup remains, because the restore replaced the file that the
    // reopened connection reads.
    QCOMPARE(fresh.recordCount(), 1);
    QCOMPARE(fresh.fieldByName(QStringLiteral("a")).asString(), QStringLiteral("张三"));
    QVERIFY(f.dm.ADOTable5->isOpen());
    // Afterwards only data.mdb itself matches data.mdb*, so the restore leaves no side files next
    // to it.
    const QStringList leftovers =
        QDir(f.env.dir()).entryList({QStringLiteral("data.mdb*")}, QDir::Files);
    QCOMPARE(leftovers, QStringList{QStringLiteral("data.mdb")});
}

void TestBackup::browseAndHomeFolder() {
    Fixture f;
    QCOMPARE(f.window->browseButton->text(), QStringLiteral("…"));
    const QString before = f.window->backupPathBox->text();
    // With no file name queued, the scripted dialog counts as cancelled and the path stays as it
    // was.
    f.click(f.window->browseButton); // cancelled
    QCOMPARE(f.window->backupPathBox->text(), before);
    QCOMPARE(f.p()->dialogTitles, QStringList{QStringLiteral("选择备份文件")});
    const QString chosen = f.env.path(QStringLiteral("chosen.mdb"));
    f.p()->fileNames.enqueue(chosen);
    f.click(f.window->browseButton);
    QCOMPARE(f.window->backupPathBox->text(), chosen);
    QCOMPARE(savedPath(), chosen);
    f.click(f.window->backupButton);
    QCOMPARE(f.p()->texts(), QStringList{QStringLiteral("数据库备份成功！")});
    // The backup is a byte-for-byte copy of data.mdb.
    QCOMPARE(bytes(chosen), bytes(f.env.dataMdb()));

    // "~" at the start of a typed path is the home folder.
    QDir().mkpath(f.home.file(QStringLiteral("备份")));
    // A leading ~ expands to HOME, which here is the test home.
    f.window->backupPathBox->setText(QStringLiteral("~/备份/a.mdb"));
    f.click(f.window->backupButton);
    QCOMPARE(f.p()->texts(), QStringList{QStringLiteral("数据库备份成功！")});
    QCOMPARE(bytes(f.home.file(QStringLiteral("备份/a.mdb"))), bytes(f.env.dataMdb()));
    // No folder literally named ~ is created in the test directory.
    QVERIFY(!QFileInfo::exists(f.env.path(QStringLiteral("~"))));
    f.window->restorePathBox->setText(QStringLiteral("~/备份/a.mdb"));
    f.p()->answers.enqueue(MsgButton::Yes);
    f.click(f.window->restoreButton);
    QCOMPARE(f.p()->lastText(), QStringLiteral("数据库恢复成功！"));
}

void TestBackup::backupTargets_data() {
    QTest::addColumn<QString>("target");   // relative to the test directory
    QTest::addColumn<QString>("expected"); // where the copy lands, or "" for none
    QTest::addColumn<QString>("message");
    // An existing folder as target receives a file named data.mdb inside it. A missing folder is
    // neither created nor written to.
    QTest::newRow("file") << "copy.mdb"
                          << "copy.mdb"
                          << "数据库备份成功！";
    QTest::newRow("existing folder") << "folder"
                                     << "folder/data.mdb"
                                     << "数据库备份成功！";
    QTest::newRow("missing folder") << "nowhere/copy.mdb"
                                    << ""
                                    << "数据库备份失败！";
}

void TestBackup::backupTargets() {
    QFETCH(QString, target);
    QFETCH(QString, expected);
    QFETCH(QString, message);
    Fixture f;
    QDir(f.env.dir()).mkdir(QStringLiteral("folder"));
    f.window->backupPathBox->setText(f.env.path(target));
    f.click(f.window->backupButton);
    QCOMPARE(f.p()->texts().size(), 1);
    // Only the first line of the message is compared, since a failure may add detail below it.
    QCOMPARE(f.p()->lastText().section(QLatin1Char('\n'), 0, 0), message);
    if (!expected.isEmpty())
        QCOMPARE(bytes(f.env.path(expected)), bytes(f.env.dataMdb()));
    QVERIFY(!QFileInfo::exists(f.env.path(QStringLiteral("nowhere"))));
}

void TestBackup::secondBackupToTheSamePathAsks() {
    Fixture f;
    const QString copy = f.env.path(QStringLiteral("copy.mdb"));
    f.window->backupPathBox->setText(copy);
    f.click(f.window->backupButton);
    QCOMPARE(f.p()->texts(), QStringList{QStringLiteral("数据库备份成功！")});
    addName(QStringLiteral("王五"));

    // A second backup to an existing file asks first. Answering No keeps the old copy, which has
    // no names because the name was added after it.
    f.p()->answers.enqueue(MsgButton::No);
    f.click(f.window->backupButton);
    // Two messages: the question and the failure.
    QCOMPARE(f.p()->messages.size(), 2);
    QCOMPARE(f.p()->messages[0].kind, test::Message::Question);
    QCOMPARE(f.p()->lastText(), QStringLiteral("数据库备份失败！"));
    QCOMPARE(names(copy), QStringList{});

    f.p()->answers.enqueue(MsgButton::Yes);
    f.click(f.window->backupButton);
    QCOMPARE(f.p()->lastText(), QStringLiteral("数据库备份成功！"));
    // Yes overwrites the copy, which now holds the name added after the first backup.
    QCOMPARE(names(copy), QStringList{QStringLiteral("王五")});
}

void TestBackup::refusedRestoreSources_data() {
    QTest::addColumn<QString>("source");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("reason"); // part of the second line
    // The first three sources cannot be opened as files and give the not-found message. The rest
    // are refused by the checks, each with its reason in the second line; an empty reason matches
    // any second line.
    QTest::newRow("missing") << "nothere.mdb"
                             << "备份数据库没找到!"
                             << "";
    QTest::newRow("empty path") << ""
                                << "备份数据库没找到!"
                                << "";
    QTest::newRow("a folder") << "folder"
                              << "备份数据库没找到!"
                              << "";
    QTest::newRow("text file") << "notes.txt"
                               << "数据库恢复失败！"
                               << "不是本程序的数据库文件";
    QTest::newRow("empty file") << "empty.mdb"
                                << "数据库恢复失败！"
                                << "文件为空";
    QTest::newRow("other password") << "other.mdb"
                                    << "数据库恢复失败！"
                                    << "数据库密码不正确";
    QTest::newRow("other tables") << "foreign.mdb"
                                  << "数据库恢复失败！"
                                  << "文件缺少数据表：data1、post、rz、userdb";
    QTest::newRow("damaged page") << "damaged.mdb"
                                  << "数据库恢复失败！"
                                  << "文件已损坏，未通过数据库完整性检查";
    QTest::newRow("wrong columns") << "columns.mdb"
                                   << "数据库恢复失败！"
                                   << "数据表 data 的结构与本程序不符（缺少列 z；多出列 remark）";
    QTest::newRow("columns in another order") << "order.mdb"
                                              << "数据库恢复失败！"
                                              << "数据表 userdb 的结构与本程序不符（列的顺序不同）";
    QTest::newRow("no super administrator") << "noadmin.mdb"
                                            << "数据库恢复失败！"
                                            << "文件中没有用户“超级管理员”";
}

void TestBackup::refusedRestoreSources() {
    QFETCH(QString, source);
    QFETCH(QString, message);
    QFETCH(QString, reason);
    Fixture f;
    addName(QStringLiteral("张三"));
    QDir(f.env.dir()).mkdir(QStringLiteral("folder"));
    writeFile(f.env.path(QStringLiteral("notes.txt")), "not a database\n");
    writeFile(f.env.path(QStringLiteral("empty.mdb")), {});
    // Every candidate is made in each run, though only the one named by source is used.
    db::Connection::createFile(f.env.path(QStringLiteral("other.mdb")), QStringLiteral("secret"));
    // Right password but only a data table, so the other four tables are reported missing.
    db::Connection::createFile(f.env.path(QStringLiteral("foreign.mdb")), kDatabasePassword);
    {
        db::Connection c;
        c.openFile(f.env.path(QStringLiteral("foreign.mdb")), kDatabasePassword);
        c.exec(QStringLiteral("create table data (a text)"));
    }
    makeDamagedCopy(f.env.path(QStringLiteral("damaged.mdb")));
    // A data table with columns a to y, remark, [1] to [9] and day1 to day6. The expected reason
    // names z as missing and remark as extra.
    makeCopy(f.env.path(QStringLiteral("columns.mdb")),
             {QStringLiteral("drop table data"),
              QStringLiteral("create table data (a text, b text, c text, d text, e text, f text, "
                             "g text, h text, i text, j text, k text, l text, m text, n text, "
                             "o text, p text, q text, r text, s text, t text, u text, v text, "
                             "w text, x text, y text, remark text, [1] real, [2] real, [3] real, "
                             "[4] real, [5] real, [6] real, [7] real, [8] real, [9] real, "
                             "day1 text, day2 text, day3 text, day4 text, day5 text, day6 text)")});
    // userdb is rebuilt with its two columns in swapped order.
    makeCopy(f.env.path(QStringLiteral("order.mdb")),
             {QStringLiteral("drop table userdb"),
              QStringLiteral("create table userdb (passwd text, username text)"),
              QStringLiteral("insert into userdb values ('888', '超级管理员')")});
    // userdb keeps rows, but none of them for the super administrator.
    makeCopy(f.env.path(QStringLiteral("noadmin.mdb")),
             {QStringLiteral("delete from userdb where username = '超级管理员'"),
              QStringLiteral("insert into userdb values ('张三', '1')")});
    const QByteArray before = bytes(f.env.dataMdb());
    f.p()->answers.enqueue(MsgButton::Yes); // would allow a replace
    f.window->restorePathBox->setText(source);
    f.click(f.window->restoreButton);
    // Only one message: each source is refused before the replace question is asked.
    QCOMPARE(f.p()->texts().size(), 1);
    QCOMPARE(f.p()->lastText().section(QLatin1Char('\n'), 0, 0), message);
    QVERIFY2(f.p()->lastText().section(QLatin1Char('\n'), 1).contains(reason),
             qPrintable(f.p()->lastText()));
    QCOMPARE(bytes(f.env.dataMdb()), before);

    QVERIFY(f.window->close());
    // Closing reopens the untouched database once, and the main connection sees the single name
    // added at the start.
    QCOMPARE(f.reopened, 1);
    QCOMPARE(f.dm.ADOConnection1->select(QStringLiteral("select a from data")).rows.size(),
             size_t(1));
}

void TestBackup::declinedReplaceLeavesTheDatabase() {
    Fixture f;
    const QString copy = f.env.path(QStringLiteral("copy.mdb"));
    f.window->backupPathBox->setText(copy);
    f.click(f.window->backupButton);
    addName(QStringLiteral("李四"));
    f.window->restorePathBox->setText(copy);
    // Answering No keeps data.mdb, including the name added after the backup, and reports failure.
    f.p()->answers.enqueue(MsgButton::No);
    f.click(f.window->restoreButton);
    QCOMPARE(f.p()->lastText(), QStringLiteral("数据库恢复失败！"));
    QCOMPARE(names(), QStringList{QStringLiteral("李四")});
}

void TestBackup::openBackupFileRemembersTheLastChoice() {
    Fixture f;
    // Cancelling before any choice leaves the box empty. The dialog is given one empty filter.
    f.click(f.window->openBackupButton);
    QCOMPARE(f.window->restorePathBox->text(), QString());
    QCOMPARE(f.p()->dialogFilters, QStringList{QString()});
    f.p()->fileNames.enqueue(QStringLiteral("/x/first.mdb"));
    f.click(f.window->openBackupButton);
    QCOMPARE(f.window->restorePathBox->text(), QStringLiteral("/x/first.mdb"));
    // A typed path does not count as a choice, so cancelling the dialog puts back the last chosen
    // file.
    f.window->restorePathBox->setText(QStringLiteral("typed.mdb"));
    f.click(f.window->openBackupButton); // cancelled
    QCOMPARE(f.window->restorePathBox->text(), QStringLiteral("/x/first.mdb"));
}

void TestBackup::closeWithoutADatabaseStaysOpenUntilAValidRestore() {
    Fixture f;
    const QString copy = f.env.path(QStringLiteral("copy.mdb"));
    f.window->backupPathBox->setText(copy);
    f.click(f.window->backupButton);
    // Someone else spoils the live file while the connection is closed.
    writeFile(f.env.dataMdb(), "spoilt");

    f.p()->clear();
    // Closing tries to reopen the spoilt data.mdb and fails. It shows one error, keeps the window
    // visible and does not run the callback.
    QVERIFY(!f.window->close());
    QCOMPARE(f.p()->messages.size(), 1);
    QCOMPARE(f.p()->messages[0].kind, test::Message::Error);
    QVERIFY(f.window && f.window->isVisible());
    QCOMPARE(f.reopened, 0);

    // Restoring the sound copy over the spoilt file lets the next close succeed.
    f.window->restorePathBox->setText(copy);
    f.p()->answers.enqueue(MsgButton::Yes);
    f.click(f.window->restoreButton);
    QCOMPARE(f.p()->lastText(), QStringLiteral("数据库恢复成功！"));
    QVERIFY(f.window->close());
    QCOMPARE(f.reopened, 1);
    QVERIFY(f.dm.ADOConnection1->isOpen());
}

void TestBackup::closeThatFailsLaterKeepsTheWindow_data() {
    QTest::addColumn<bool>("reloadFails");
    QTest::addColumn<QString>("reason");
    // Two ways a close fails after reopening has begun: the callback throws, or data.mdb has a
    // data table with other columns.
    QTest::newRow("the main window's reload fails") << true << "列表无法载入";
    QTest::newRow("live file swapped for one with other columns")
        << false << "数据表 data 的结构与本程序不符";
}

// The seller is never left without a window: whatever fails while the
// backup window closes, it stays, with the connection closed again so that
// a restored copy is opened afresh at the next close.
void TestBackup::closeThatFailsLaterKeepsTheWindow() {
    QFETCH(bool, reloadFails);
    QFETCH(QString, reason);
    Fixture f;
    const QString copy = f.env.path(QStringLiteral("copy.mdb"));
    f.window->backupPathBox->setText(copy);
    f.click(f.window->backupButton);
    f.reloadFails = reloadFails;
    if (!reloadFails) {
        // data.mdb is swapped for a sound database whose data table has only column a.
        makeCopy(f.env.path(QStringLiteral("columns.mdb")),
                 {QStringLiteral("drop table data"), QStringLiteral("create table data (a text)")});
        QVERIFY(QFile::remove(f.env.dataMdb()));
        QVERIFY(QFile::copy(f.env.path(QStringLiteral("columns.mdb")), f.env.dataMdb()));
    }

    f.p()->clear();
    QVERIFY(!f.window->close());
    QCOMPARE(f.p()->messages.size(), 1);
    QCOMPARE(f.p()->messages[0].kind, test::Message::Error);
    QVERIFY2(f.p()->lastText().contains(reason), qPrintable(f.p()->lastText()));
    QVERIFY(f.window && f.window->isVisible());
    // After the failure the connection is closed again, so the next close reopens whatever file is
    // then in place.
    QVERIFY(!f.dm.ADOConnection1->isOpen());
    QCOMPARE(f.reopened, 0);

    // This row goes into the backup only, after the backup was made. Seeing it after the restore
    // shows that the restored file was opened afresh.
    addName(QStringLiteral("备份后"), copy);
    f.reloadFails = false;
    f.window->restorePathBox->setText(copy);
    f.p()->answers.enqueue(MsgButton::Yes);
    f.click(f.window->restoreButton);
    QCOMPARE(f.p()->lastText(), QStringLiteral("数据库恢复成功！"));
    QVERIFY(f.window->close());
    QCOMPARE(f.reopened, 1);
    // One row: the one added to the copy.
    QCOMPARE(f.dm.ADOConnection1->select(QStringLiteral("select a from data")).rows.size(),
             size_t(1));
}

// A backup made before the waybill number column is a sound copy: it is
// restored, and the column is appended when the program opens it again.
void TestBackup::copyOfAnEarlierVersionIsRestoredAndUpgraded() {
    Fixture f;
    const QString copy = f.env.path(QStringLiteral("old.mdb"));
    // A sound database receives a name and then loses the columns added by later versions, like a
    // backup made before those columns existed.
    test::TestEnv::makeDatabase(copy);
    addName(QStringLiteral("旧备份"), copy);
    test::TestEnv::dropAddedColumns(copy);
    f.p()->answers.enqueue(MsgButton::Yes);
    f.window->restorePathBox->setText(copy);
    f.click(f.window->restoreButton);
    QCOMPARE(f.p()->lastText(), QStringLiteral("数据库恢复成功！"));
    QVERIFY(f.window->close());
    QCOMPARE(f.reopened, 1);
    // ydh is the column added on reopening, and the old row holds null there.
    const auto rows = f.dm.ADOConnection1->select(QStringLiteral("select a, ydh from data")).rows;
    QCOMPARE(rows.size(), size_t(1));
    QCOMPARE(rows.at(0).values.at(0).toString(), QStringLiteral("旧备份"));
    QVERIFY(rows.at(0).values.at(1).isNull());
}

QTEST_MAIN(TestBackup)
#include "tst_backup.moc"
