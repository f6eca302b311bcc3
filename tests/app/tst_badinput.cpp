// Hostile text typed into every box whose value reaches a statement: quotes,
// like wildcards, a backslash, a very long Chinese text, control characters
// and characters GBK cannot encode. Each is stored and found as typed; no
// statement breaks and no other row changes.
#include "app/MainForm.h"
#include "app/ProgramFixture.h"
#include "app/Startup.h"
#include "data/Dm.h"
#include "data/Schema.h"
#include "operators/OperatorSession.h"
#include "operators/Tchangepassfm.h"
#include "operators/Tloginfm.h"
#include "operators/Tuserglfm.h"
#include "platform/Gbk.h"
#include "shipments/EntryPanel.h"
#include "shipments/QuickQueryPanel.h"
#include "shipments/SenderPanel.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvi;

namespace {

// The program with a look at every row of data, to see that nothing else changed.
struct Program : test::Program {
    // Reads the listed columns of every row of data in rowid order and joins them into one string.
    // Fields are joined with the ASCII unit separator and rows with the record separator. Two
    // dumps are equal only when every listed column of every row holds the same text in the same
    // order.
    QString dataDump() const {
        QStringList out;
        for (const auto& r : rows("select a,b,c,d,g,h,i,j,z,k from data order by rowid").rows) {
            QStringList v;
            for (const QVariant& x : r.values)
                v << x.toString();
            out << v.join(QChar(0x1F));
        }
        return out.join(QChar(0x1E));
    }
};

// Keeps only messages of kind Error. Warnings, questions and information boxes recorded by the
// scripted platform are left out, so an empty list means that no error box was shown.
QStringList errorTexts(const test::ScriptedPlatform* p) {
    QStringList out;
    for (const test::Message& m : p->messages)
        if (m.kind == test::Message::Error)
            out << m.text;
    return out;
}

// In Qt, setText does not emit textEdited, so the signal is emitted by hand. Whatever is connected
// to user typing then runs as though the text had been typed.
void type(QLineEdit* box, const QString& text) {
    box->setText(text);
    Q_EMIT box->textEdited(text);
}

} // namespace

// Each slot with a _data partner runs once for every row that hostileTexts adds.
class TestBadInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { initialiseApplication(*qApp); }
    void quickQueryFindsTheRecord_data();
    void quickQueryFindsTheRecord();
    void entryPanelStoresAsTyped_data();
    void entryPanelStoresAsTyped();
    void senderPanelStoresAsTyped_data();
    void senderPanelStoresAsTyped();
    void operatorNameAndPasswordSurviveTheirLife_data();
    void operatorNameAndPasswordSurviveTheirLife();
    void loginWithUnknownHostileNameIsRefused_data();
    void loginWithUnknownHostileNameIsRefused();
    void secretsReachNoLogAndNoPlainFile();
};

// Adds one QString column, value, with eleven rows. All five _data functions call it, so every
// box-level test meets the same texts.
static void hostileTexts() {
    QTest::addColumn<QString>("value");
    QTest::newRow("apostrophe") << QStringLiteral("王'五");
    QTest::newRow("closing quote and statement") << QStringLiteral("x' or '1'='1");
    QTest::newRow("double quote") << QStringLiteral("王\"五");
    QTest::newRow("percent") << QStringLiteral("王%五");
    QTest::newRow("underscore") << QStringLiteral("王_五");
    QTest::newRow("backslash") << QStringLiteral("C:\\王\\五");
    QTest::newRow("comment dashes") << QStringLiteral("王--五");
    QTest::newRow("bracket and hash") << QStringLiteral("[王]#2024-1-1#");
    // The phrase has 12 characters, so the loop stops after 834 repeats at 10008 characters, and
    // left(10000) cuts that back to exactly 10000. All of them are in the BMP, so size() also
    // counts 10000.
    QString longText;
    while (longText.size() < 10000)
        longText += QStringLiteral("广东省深圳市南山区科技园");
    QTest::newRow("10000 Chinese characters") << longText.left(10000);
    QTest::newRow("control characters") << QStringLiteral("王\t五\x01六\x1B七");
    // The last two characters lie outside the BMP, so each takes two UTF-16 units in a QString.
    // The string's size() is therefore 6.
    QTest::newRow("emoji outside GBK") << QStringLiteral("王😀五𠀀");
}

void TestBadInput::quickQueryFindsTheRecord_data() {
    hostileTexts();
}

void TestBadInput::quickQueryFindsTheRecord() {
    QFETCH(QString, value);
    Program p;
    QVERIFY(p.login(kSuperAdministrator, kInitialPassword));
    auto* conn = p.dm->ADOConnection1;
    const QString insert =
        QStringLiteral("insert into data (a,b,c,d,g,i,j) values (?,?,?,?,?,?,?)");
    // The value is bound as a parameter into all seven columns. Whatever quotes it holds, the
    // hostile row goes in unchanged, and column a can stand for every box below.
    conn->execBound(insert, {value, value, value, value, value, value, value});
    // A second, ordinary row: a filter that matched everything would return two records and fail
    // the count check.
    conn->execBound(insert, {"张三", "139", "北京", "申通快递", "未打印", "m", "1"});
    const QString before = p.dataDump();
    QuickQueryPanel* q = p.main->quickQuery();
    // Each label names its box in failure messages. The two combo boxes are reached through their
    // line edits because type() takes a QLineEdit.
    const std::pair<const char*, QLineEdit*> boxes[] = {{"name", q->nameBox()},
                                                        {"mobile", q->mobileBox()},
                                                        {"address", q->addressBox()},
                                                        {"member", q->memberBox()},
                                                        {"order", q->orderBox()},
                                                        {"courier", q->courierBox()->lineEdit()},
                                                        {"status", q->statusBox()->lineEdit()}};
    // A typed % or _ stays a like wildcard in "like '%<text>%'": the record
    // holding the text is found, and others may be found with it, which only
    // widens a filter and never changes data.
    const bool wildcard = value.contains('%') || value.contains('_');
    // Each box is tested alone: it is filled, checked and emptied again before the next one.
    for (const auto& [label, box] : boxes) {
        type(box, value);
        QVERIFY2(errorTexts(p.env.platform()).isEmpty(),
                 qPrintable(QString(label) + ": " + errorTexts(p.env.platform()).join('|')));
        // The test reads the filter's result from ADOQuery15 after typing.
        db::Dataset* list = p.dm->ADOQuery15;
        QVERIFY2(list->isOpen(), label);
        bool found = false;
        // Column a holds the value in the hostile row, so a match there shows that the filter of
        // any box reached that row.
        for (list->first(); !list->eof(); list->next())
            found = found || list->fieldByName("a").asString() == value;
        QVERIFY2(found, label);
        // Without a wildcard, the plain 张三 row must not match, so exactly one record remains.
        if (!wildcard)
            QCOMPARE(list->recordCount(), 1);
        // Emptying the box means the next box's filter is not combined with this one's text.
        type(box, QString());
    }
    // Running all seven filters must leave every row of data unchanged.
    QCOMPARE(p.dataDump(), before);
}

void TestBadInput::entryPanelStoresAsTyped_data() {
    hostileTexts();
}

void TestBadInput::entryPanelStoresAsTyped() {
    QFETCH(QString, value);
    Program p;
    QVERIFY(p.login(kSuperAdministrator, kInitialPassword));
    // This row has k set, so the new record is the only row where k is null, and the two can be
    // told apart below.
    p.dm->ADOConnection1->exec(
        "insert into data (a,b,c,d,g,k) values ('张三','139','北京','申通快递','未打印','留言')");
    EntryPanel* e = p.main->entryPanel();
    e->openForNew();
    // The seven line edits plus the two combo boxes fill nine columns, the same nine that are read
    // back below.
    for (QLineEdit* box : {e->nameEdit(), e->mobileEdit(), e->addressEdit(), e->goodsEdit(),
                           e->memberEdit(), e->orderEdit(), e->remarksEdit()})
        box->setText(value);
    e->courierBox()->setEditText(value);
    e->statusBox()->setEditText(value);
    // A fixed valid date keeps the hostile texts as the only thing that varies.
    e->dateEdit()->setText("2024-05-06");
    e->newButton()->click();
    QVERIFY2(errorTexts(p.env.platform()).isEmpty(),
             qPrintable(errorTexts(p.env.platform()).join('|')));
    const auto stored = p.rows("select a,b,c,d,g,h,i,j,z from data where k is null");
    QCOMPARE(stored.rows.size(), size_t(1));
    // Every one of the nine columns must match in full. For the 10000-character row this means no
    // column was cut short.
    for (const QVariant& v : stored.rows[0].values)
        QCOMPARE(v.toString(), value);
    // The earlier row must keep its name and its k.
    const auto other = p.rows("select a,b,c,k from data where k is not null");
    QCOMPARE(other.rows.size(), size_t(1));
    QCOMPARE(other.rows[0].values[0].toString(), QStringLiteral("张三"));
    QCOMPARE(other.rows[0].values[3].toString(), QStringLiteral("留言"));
}

void TestBadInput::senderPanelStoresAsTyped_data() {
    hostileTexts();
}

void TestBadInput::senderPanelStoresAsTyped() {
    QFETCH(QString, value);
    Program p;
    SenderPanel* s = p.main->senderPanel();
    s->show();
    // The three edits and the courier box fill columns a, b, c and d of post.
    for (QLineEdit* box : {s->nameEdit(), s->mobileEdit(), s->addressEdit()})
        box->setText(value);
    s->courierBox()->setEditText(value);
    s->saveButton()->click();
    QVERIFY2(errorTexts(p.env.platform()).isEmpty(),
             qPrintable(errorTexts(p.env.platform()).join('|')));
    // Exactly one post row, with the value in all four columns.
    const auto post = p.rows("select a,b,c,d from post");
    QCOMPARE(post.rows.size(), size_t(1));
    for (const QVariant& v : post.rows[0].values)
        QCOMPARE(v.toString(), value);
    // The box is cleared first, so the name shown afterwards must come from loadSenderProfile.
    s->nameEdit()->clear();
    s->loadSenderProfile();
    QCOMPARE(s->nameEdit()->text(), value);
}

void TestBadInput::operatorNameAndPasswordSurviveTheirLife_data() {
    hostileTexts();
}

// Added as a name, logged in with, given the text as password, logged in
// with that, deleted: every statement of the operator windows meets the text.
void TestBadInput::operatorNameAndPasswordSurviveTheirLife() {
    QFETCH(QString, value);
    Program p;
    test::ScriptedPlatform* platform = p.env.platform();
    // Lists "username=passwd" in rowid order. A comparison therefore checks content, order and
    // that the new operator is appended last.
    auto users = [&] {
        QStringList out;
        for (const auto& r : p.rows("select username, passwd from userdb order by rowid").rows)
            out << r.values[0].toString() + "=" + r.values[1].toString();
        return out;
    };
    const QStringList before = users();
    {
        // The management window must be unlocked with the super administrator's password before
        // its add and delete buttons are used.
        Tuserglfm admin(p.dm.get());
        admin.show();
        admin.adminPasswordBox->setText(kInitialPassword);
        admin.loginButton->click();
        QVERIFY(admin.isUnlocked());
        admin.addNameBox->setText(value);
        admin.addButton->click();
        QVERIFY2(platform->lastText().startsWith(QStringLiteral("成功添加新用户！")),
                 qPrintable(platform->lastText()));
        // A second add of the same text finds it and refuses.
        admin.addNameBox->setText(value);
        admin.addButton->click();
        QVERIFY(platform->lastText().contains(QStringLiteral("已经存在")));
    }
    // One new operator with exactly the typed name and the initial password.
    QCOMPARE(users(), before + QStringList{value + "=" + kInitialPassword});
    QVERIFY(p.login(value, kInitialPassword));
    // Using the name as the password must fail, which shows that the password column holds
    // something else.
    QVERIFY(!p.login(value, value));
    // Password boxes take at most 10 characters: the password is what the
    // box holds, the longer texts cut there.
    QString password;
    {
        Tchangepassfm change(p.dm.get());
        change.show();
        // The operator list must find the exact text, including the 10000-character text and the
        // characters outside the BMP.
        change.operatorBox->setCurrentText(value);
        QCOMPARE(change.operatorBox->currentText(), value);
        change.oldPasswordBox->setText(kInitialPassword);
        change.newPasswordBox->setText(value);
        change.repeatPasswordBox->setText(value);
        // The box keeps at most 10 characters. For example, "x' or '1'='1" (12 characters) becomes
        // "x' or '1'=", while 王😀五𠀀 (6 units) is kept whole.
        password = change.newPasswordBox->text();
        QCOMPARE(password, value.left(10));
        change.changeButton->click();
        QCOMPARE(platform->lastText(),
                 QStringLiteral("你已经成功修改了密码！下次运行程序时生效！"));
    }
    // The stored password is what the box held, not the full typed text.
    QCOMPARE(users(), before + QStringList{value + "=" + password});
    QVERIFY(p.login(value, password));
    QVERIFY(!p.login(value, kInitialPassword));
    {
        Tuserglfm admin(p.dm.get());
        admin.show();
        admin.adminPasswordBox->setText(kInitialPassword);
        admin.loginButton->click();
        admin.deleteNameBox->setText(value);
        // The delete asks for confirmation; the scripted platform answers it with this queued Yes.
        platform->answers.enqueue(MsgButton::Yes);
        admin.deleteButton->click();
        QCOMPARE(platform->lastText(), QStringLiteral("成功删除！"));
    }
    // After the delete, userdb is exactly as it was before the test.
    QCOMPARE(users(), before);
    QVERIFY(errorTexts(platform).isEmpty());
}

void TestBadInput::loginWithUnknownHostileNameIsRefused_data() {
    hostileTexts();
}

void TestBadInput::loginWithUnknownHostileNameIsRefused() {
    QFETCH(QString, value);
    Program p;
    // The number of rz rows is taken before the logins, so that any row added by a refused login
    // shows in the last check.
    const int logRows = p.rows("select count(*) from rz").rows[0].values[0].toInt();
    QVERIFY(!p.login(value, kInitialPassword));
    // The text is tried once as an unknown name and once as a wrong password for the super
    // administrator.
    QVERIFY(!p.login(kSuperAdministrator, value));
    // lastText comes from the second login, which is why the wrong-password message is expected.
    QCOMPARE(p.env.platform()->lastText(), QStringLiteral("密码不正确！请重新输入！"));
    QVERIFY(errorTexts(p.env.platform()).isEmpty());
    // Refused logins must add no row to rz.
    QCOMPARE(p.rows("select count(*) from rz").rows[0].values[0].toInt(), logRows);
}

namespace {
// Qt's message handler is a plain function pointer with no context, so recordMessage can only
// collect into a namespace-level list.
QStringList logged;
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& text) {
    logged << text;
}
} // namespace

// Files under root holding any of the secrets.
static QStringList filesHolding(const QString& root, const QList<QByteArray>& secrets) {
    // Walks root and its subfolders, including hidden files, and skips files that cannot be
    // opened. At most 64 << 20 bytes (64 MiB) of each file are read. A file is listed once for
    // each secret it holds, so it may appear more than once.
    QStringList found;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = f.read(64 << 20);
        for (const QByteArray& secret : secrets)
            if (bytes.contains(secret))
                found << file;
    }
    return found;
}

// Operator passwords and typed values go to the encrypted database only: not
// to Qt's log, not to a settings or temporary file, not as plain bytes.
void TestBadInput::secretsReachNoLogAndNoPlainFile() {
    // Temporary files of this test go to a directory of its own.
    QTemporaryDir tmp;
    // tmp was created before TMPDIR changed, so it lies under the old temporary folder, while
    // files the program creates from here on go inside it. The old value is restored afterwards.
    const QByteArray previousTmp = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    // Nine characters fit within the 10-character limit of the password boxes, so the whole
    // password is stored.
    const QString password = QStringLiteral("Pw7q9zK2x");
    const QString typed = QStringLiteral("Typed4711Value");
    QList<QByteArray> secrets;
    // Each secret is searched in UTF-8, in GBK and as raw UTF-16 in host byte order. The database
    // password is included so that the key itself appears in no file.
    for (const QString& s : {password, typed, kDatabasePassword})
        secrets << s.toUtf8() << gbk::encode(s)
                << QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
    logged.clear();
    // The handler is installed before Program is built, so messages from start-up are captured
    // too.
    const QtMessageHandler previous = qInstallMessageHandler(recordMessage);
    {
        Program p;
        p.dm->ADOConnection1->execBound("insert into userdb values (?,?)", {"op", "888"});
        QVERIFY(p.login("op", "888"));
        {
            Tchangepassfm change(p.dm.get());
            change.show();
            change.operatorBox->setCurrentText("op");
            change.oldPasswordBox->setText("888");
            change.newPasswordBox->setText(password);
            change.repeatPasswordBox->setText(password);
            change.changeButton->click();
        }
        QVERIFY(p.login("op", password));
        QVERIFY(!p.login("op", password + "x"));
        // The typed value reaches a quick-query statement as well as the saved record below.
        type(p.main->quickQuery()->nameBox(), typed);
        EntryPanel* e = p.main->entryPanel();
        e->openForNew();
        e->courierBox()->setEditText("申通快递");
        e->statusBox()->setEditText("未打印");
        e->nameEdit()->setText(typed);
        e->mobileEdit()->setText("139");
        e->addressEdit()->setText("北京");
        e->dateEdit()->setText("2024-05-06");
        e->newButton()->click();
        QCOMPARE(p.rows("select count(*) from data where a='" + typed + "'").rows[0].values[0],
                 QVariant(1));
        p.main->close();
        // data.mdb, its journal and the settings all live here.
        const QStringList plain = filesHolding(p.env.dir(), secrets);
        QVERIFY2(plain.isEmpty(), qPrintable(plain.join(", ")));
    }
    // The handler and TMPDIR are restored only after Program is destroyed, so its shutdown
    // messages are recorded and its temporary files land in tmp.
    qInstallMessageHandler(previous);
    // qgetenv returns an empty value both for an unset and for an empty TMPDIR; both cases end
    // with the variable unset.
    if (previousTmp.isEmpty())
        qunsetenv("TMPDIR");
    else
        qputenv("TMPDIR", previousTmp);
    // The log lines are checked against the plain strings; the byte encodings are only searched
    // for in files.
    for (const QString& line : logged)
        for (const QString& s : {password, typed, kDatabasePassword})
            QVERIFY2(!line.contains(s), qPrintable(line));
    // Temporary files are scanned after Program has gone, which covers anything written while it
    // closed.
    const QStringList temporary = filesHolding(tmp.path(), secrets);
    QVERIFY2(temporary.isEmpty(), qPrintable(temporary.join(", ")));
}

QTEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
