// The engine's English errors reach the seller as Chinese advice, with the
// original text kept on the second line.
#include "data/Schema.h"
#include "data/db/Connection.h"
#include "data/db/ErrorText.h"
#include "support/TestEnv.h"

#include <QTest>

using namespace tolvi;

class TestErrorText : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void engineErrorsBecomeChinese_data();
    void engineErrorsBecomeChinese();
    void ownMessagesStayAsTheyAre();
    void realEngineErrorIsTranslated();
};

// Each row pairs a raw engine text with a fragment the advice line must contain. The locked row
// embeds the English inside a Chinese prefix, so it must be recognised within a longer message.
void TestErrorText::engineErrorsBecomeChinese_data() {
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("advice"); // part of the first line
    QTest::newRow("full disk") << "database or disk is full"
                               << "磁盘空间已满";
    QTest::newRow("locked") << "无法打开数据库文件“/a/data.mdb”：database is locked"
                            << "正被其他程序使用";
    QTest::newRow("table locked") << "database table is locked"
                                  << "正被其他程序使用";
    QTest::newRow("malformed") << "database disk image is malformed"
                               << "已损坏";
    QTest::newRow("cannot open") << "unable to open database file"
                                 << "可以写入";
    QTest::newRow("read-only") << "attempt to write a readonly database"
                               << "只读";
    QTest::newRow("i/o") << "disk I/O error"
                         << "读写磁盘时出错";
    QTest::newRow("not a database") << "file is not a database"
                                    << "不是本程序的数据库文件";
    // The quoted value is carried into the advice. The empty-value row shows that empty quotes
    // still produce “”.
    QTest::newRow("number") << "'12,5' is not a valid floating point value"
                            << "“12,5”不是有效的数字";
    QTest::newRow("empty number") << "'' is not a valid floating point value"
                                  << "“”不是有效的数字";
    QTest::newRow("integer") << "'x' is not a valid integer value"
                             << "“x”不是有效的整数";
    QTest::newRow("date") << "'2024-13-01' is not a valid date"
                          << "“2024-13-01”不是有效的日期";
    QTest::newRow("missing table") << "no such table: nosuchtable"
                                   << "缺少数据表“nosuchtable”";
    QTest::newRow("missing column") << "no such column: zz"
                                    << "缺少字段“zz”";
    QTest::newRow("missing field") << "Field 'abc' not found"
                                   << "找不到字段“abc”";
    // An unrecognised token and a syntax error both point the seller at a single quote typed into
    // the input.
    QTest::newRow("quote in input") << "unrecognized token: \"'张三)\""
                                    << "单引号";
    QTest::newRow("syntax") << "near \"三\": syntax error"
                            << "单引号";
    QTest::newRow("check") << "CHECK constraint failed: data"
                           << "不是数字";
    QTest::newRow("memory") << "out of memory"
                            << "内存不足";
}

void TestErrorText::engineErrorsBecomeChinese() {
    QFETCH(QString, raw);
    QFETCH(QString, advice);
    // The result is two lines: the advice, then the raw text unchanged.
    const QStringList lines = db::userMessage(raw).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].contains(advice), qPrintable(lines[0]));
    QCOMPARE(lines[1], raw);
}

// Already-Chinese messages and the empty string come back exactly as given, with no second line
// added.
void TestErrorText::ownMessagesStayAsTheyAre() {
    for (const QString& own : {QStringLiteral("找不到数据库文件“/a/data.mdb”。"),
                               QStringLiteral("要修改的记录已不在列表中，请重新选择。"), QString()})
        QCOMPARE(db::userMessage(own), own);
}

// What the engine really says, not what the table expects it to say.
void TestErrorText::realEngineErrorIsTranslated() {
    test::TestEnv env;
    db::Connection c;
    // The file is opened with the real password, so the error comes from the engine itself.
    c.openFile(env.dataMdb(), kDatabasePassword);
    try {
        c.exec(QStringLiteral("select * from nosuchtable"));
        QFAIL("the statement ran");
    } catch (const db::DbError& e) {
        const QStringList lines = db::userMessage(e.message()).split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[0].contains(QStringLiteral("缺少数据表“nosuchtable”")),
                 qPrintable(lines[0]));
    }
}

QTEST_MAIN(TestErrorText)
#include "tst_errortext.moc"
