// "扫描运单号" on the real window: numbers typed as a barcode scanner types
// them (digits, then Enter) land on the listed records in list order; a number
// already on another record is refused; Esc ends the walk.

#include "data/Dm.h"
#include "data/Schema.h"
#include "data/db/Dataset.h"
#include "support/TestEnv.h"
#include "waybill/ScanWaybillNumbers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

using namespace tolvi;

// Each test starts from a fresh database made in init, lists the three 未打印 records through
// ADOQuery15 sorted by b, and drives ScanWaybillNumbersWindow or scanWaybillNumbers on that list.
// The results are then read back from the table by rowid rather than through the window.
class TestScan : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void walksTheListInOrder();
    void refusesANumberOnAnotherRecord();
    void asksAboutANumberOutOfPattern();
    void asksBeforeReplacingANumber();
    void modalWindowEndsWithEscAndReloads();
    void emptyListOpensNoWindow();

private:
    qint64 insert(const QString& a, const QString& b, const QString& d, const QString& g,
                  const QString& ydh = {});
    QString stored(qint64 rowid) const;
    void scan(ScanWaybillNumbersWindow& w, const QString& keys);

    // env_ owns the data file that dm_ connects to, so it is created first and reset last.
    std::unique_ptr<test::TestEnv> env_;
    std::unique_ptr<Tdmfm> dm_;
    // These are rowids in insertion order (张三, 李四, 王五, 赵六), which differs from list order. ids_[1]
    // is therefore the first record the walk shows.
    QList<qint64> ids_;
};

void TestScan::init() {
    env_ = std::make_unique<test::TestEnv>();
    dm_ = std::make_unique<Tdmfm>(mainConnectionString(env_->dataMdb()));
    // 赵六 is 已打印, so the list query leaves it out, but the table still holds its number for the
    // clash test.
    ids_ = {insert(QStringLiteral("张三"), QStringLiteral("13900000003"),
                   QStringLiteral("申通快递"), QStringLiteral("未打印")),
            insert(QStringLiteral("李四"), QStringLiteral("13900000001"),
                   QStringLiteral("EMS邮政快递"), QStringLiteral("未打印")),
            insert(QStringLiteral("王五"), QStringLiteral("13900000002"),
                   QStringLiteral("中通速递"), QStringLiteral("未打印")),
            // not listed, holds a number already
            insert(QStringLiteral("赵六"), QStringLiteral("13900000004"),
                   QStringLiteral("申通快递"), QStringLiteral("已打印"),
                   QStringLiteral("773000000001"))};
    dm_->ADOQuery15->setSql(QStringLiteral("select * from data where g='未打印'"));
    dm_->ADOQuery15->open();
    // Sorting on b puts 13900000001 (李四) first, then …02 (王五), then …03 (张三), so the walk visits
    // ids_[1], ids_[2], ids_[0].
    dm_->ADOQuery15->sort(QStringLiteral("b")); // list order: 李四, 王五, 张三
}

void TestScan::cleanup() {
    // dm_ is reset before env_ so that the connection closes before its file goes away.
    dm_.reset();
    env_.reset();
}

qint64 TestScan::insert(const QString& a, const QString& b, const QString& d, const QString& g,
                        const QString& ydh) {
    // An empty ydh binds a null QVariant (SQL NULL), not an empty string, so stored() reports
    // "<null>" for a record that was never given a number. c is built from a so the address label
    // can be checked per record.
    dm_->ADOConnection1->execBound(
        QStringLiteral("INSERT INTO data (a, b, c, d, g, ydh) VALUES (?, ?, ?, ?, ?, ?)"),
        {a, b, QStringLiteral("北京市海淀区 ") + a, d, g,
         ydh.isNull() ? QVariant() : QVariant(ydh)});
    return dm_->ADOConnection1->lastInsertRowid();
}

QString TestScan::stored(qint64 rowid) const {
    const QVariant v =
        dm_->ADOConnection1
            ->selectBound(QStringLiteral("SELECT ydh FROM data WHERE rowid = ?"), {rowid})
            .rows.at(0)
            .values.at(0);
    // A NULL is mapped to the "<null>" marker so it cannot be confused with an empty stored
    // string.
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

// What a scanner does: the characters, then Enter, into the focused box.
void TestScan::scan(ScanWaybillNumbersWindow& w, const QString& keys) {
    QWidget* focused = QApplication::focusWidget();
    // Checking focus first makes a test fail here if the window has moved focus off the number
    // box, instead of typing into some other widget.
    QCOMPARE(focused, w.numberEdit());
    QTest::keyClicks(focused, keys);
    QTest::keyClick(focused, Qt::Key_Return);
}

void TestScan::walksTheListInOrder() {
    ScanWaybillNumbersWindow w(dm_->ADOQuery15);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("扫描运单号"));
    QCOMPARE(w.recordCount(), 3);
    QCOMPARE(w.nameLabel()->text(), QStringLiteral("李四"));
    QCOMPARE(w.addressLabel()->text(), QStringLiteral("北京市海淀区 李四"));
    // Lower-case input is stored upper-cased, as the next check shows.
    scan(w, "ee123456785cn");
    QCOMPARE(stored(ids_[1]), QStringLiteral("EE123456785CN"));
    QCOMPARE(w.nameLabel()->text(), QStringLiteral("王五"));
    // Enter alone skips a record.
    scan(w, "");
    QCOMPARE(stored(ids_[2]), QStringLiteral("<null>"));
    QCOMPARE(w.nameLabel()->text(), QStringLiteral("张三"));
    scan(w, "773000000002");
    QCOMPARE(stored(ids_[0]), QStringLiteral("773000000002"));
    // With recordCount 3, current() 3 is one past the last index.
    QCOMPARE(w.current(), 3);
    QVERIFY(!w.numberEdit()->isEnabled()); // past the last record
    // The record skipped with Enter alone is not counted, so 2 of the 3 records are stored.
    QCOMPARE(w.storedCount(), 2);
    QVERIFY(env_->platform()->messages.isEmpty());
    QVERIFY(w.isVisible());
    QTest::keyClick(&w, Qt::Key_Escape);
    QVERIFY(!w.isVisible());
    // Esc ends the window as Rejected even though two numbers were saved, because each number was
    // already written to the table when it was scanned.
    QCOMPARE(w.result(), int(QDialog::Rejected));
}

void TestScan::refusesANumberOnAnotherRecord() {
    ScanWaybillNumbersWindow w(dm_->ADOQuery15);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The clash check searches the whole data table, not only the listed records.
    scan(w, "773000000001"); // held by 赵六, who is not listed
    QCOMPARE(w.messageLabel()->text(),
             waybillNumberTakenText(QStringLiteral("773000000001"), QStringLiteral("赵六")));
    QCOMPARE(w.messageLabel()->text(),
             QStringLiteral("运单号 773000000001 已在记录“赵六”上，不能重复使用！"));
    // A refused number leaves the walk on the same record and clears the box.
    QCOMPARE(w.current(), 0);
    QCOMPARE(stored(ids_[1]), QStringLiteral("<null>"));
    QCOMPARE(w.numberEdit()->text(), QString()); // ready for the next scan
    // One stored during this walk is refused on the next record too.
    scan(w, "EE123456785CN");
    scan(w, "EE123456785CN");
    QCOMPARE(w.current(), 1);
    QCOMPARE(w.messageLabel()->text(),
             waybillNumberTakenText(QStringLiteral("EE123456785CN"), QStringLiteral("李四")));
    QCOMPARE(stored(ids_[2]), QStringLiteral("<null>"));
    QVERIFY(env_->platform()->messages.isEmpty()); // no box in the scanner's way
}

void TestScan::asksAboutANumberOutOfPattern() {
    ScanWaybillNumbersWindow w(dm_->ADOQuery15);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    scan(w, "EE123456784CN"); // EMS check digit wrong; unanswered: 否
    // An out-of-pattern number raises a question through the platform, whereas a clash only sets
    // messageLabel.
    QCOMPARE(env_->platform()->texts(),
             QStringList{QStringLiteral("运单号 EE123456784CN 与EMS邮政快递的单号格式不符："
                                        "EMS运单号的校验位应为5。\n仍要保存到记录“李四”吗？")});
    QCOMPARE(stored(ids_[1]), QStringLiteral("<null>"));
    QCOMPARE(w.current(), 0);
    // The queued Yes answers the next question, so the same number is saved despite its wrong
    // check digit.
    env_->platform()->answers.enqueue(MsgButton::Yes);
    scan(w, "EE123456784CN");
    QCOMPARE(stored(ids_[1]), QStringLiteral("EE123456784CN"));
    // A courier whose format we do not know: only digits after letters, 8 to 20.
    env_->platform()->clear();
    // The walk is now on 王五, checked with the Plain rule. 1234567 has 7 digits, so a question is
    // asked; with no answer queued it is not saved and the walk stays put. ZT12345678 then passes
    // without a question and lands on 王五.
    scan(w, "1234567");
    QCOMPARE(env_->platform()->messages.size(), 1);
    QVERIFY(env_->platform()->lastText().contains(QStringLiteral("运单号应为8至20位")));
    scan(w, "ZT12345678");
    QCOMPARE(env_->platform()->messages.size(), 1);
    QCOMPARE(stored(ids_[2]), QStringLiteral("ZT12345678"));
}

void TestScan::asksBeforeReplacingANumber() {
    dm_->ADOConnection1->execBound(QStringLiteral("UPDATE data SET ydh = ? WHERE rowid = ?"),
                                   {QStringLiteral("EE123456785CN"), ids_[1]});
    ScanWaybillNumbersWindow w(dm_->ADOQuery15);
    w.show();
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    // The scanned number equals the one already stored, so the walk moves on without asking.
    scan(w, "EE123456785CN"); // the same again: nothing to ask
    QCOMPARE(w.current(), 1);
    QVERIFY(env_->platform()->messages.isEmpty());
    // moveTo(0) returns to 李四 so a different number can be scanned over the stored one.
    w.moveTo(0);
    scan(w, "EE123456799CN"); // unanswered: 否
    QCOMPARE(env_->platform()->texts(),
             QStringList{QStringLiteral("记录“李四”已有运单号 EE123456785CN，是否改为 "
                                        "EE123456799CN？")});
    QCOMPARE(stored(ids_[1]), QStringLiteral("EE123456785CN"));
    env_->platform()->answers.enqueue(MsgButton::Yes);
    scan(w, "EE123456799CN");
    QCOMPARE(stored(ids_[1]), QStringLiteral("EE123456799CN"));
}

void TestScan::modalWindowEndsWithEscAndReloads() {
    int reloads = 0;
    bool sawWindow = false;
    // The zero-delay shot runs only once the call below is inside the modal window's event loop.
    // That call does not return until Esc closes the window.
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<ScanWaybillNumbersWindow*>(QApplication::activeModalWidget());
        QVERIFY(w);
        sawWindow = true;
        QCOMPARE(w->accessibleName(), QStringLiteral("扫描运单号"));
        QTest::keyClicks(w->numberEdit(), "EE123456785CN");
        QTest::keyClick(w->numberEdit(), Qt::Key_Return);
        QTest::keyClick(w->numberEdit(), Qt::Key_Escape);
    });
    scanWaybillNumbers(nullptr, dm_->ADOQuery15, [&] { ++reloads; });
    QVERIFY(sawWindow);
    // The reload callback runs once after the window closes.
    QCOMPARE(reloads, 1);
    QCOMPARE(stored(ids_[1]), QStringLiteral("EE123456785CN"));
}

void TestScan::emptyListOpensNoWindow() {
    dm_->ADOQuery15->setSql(QStringLiteral("select * from data where a='无此人'"));
    dm_->ADOQuery15->open();
    // An empty list shows a message and returns without opening a window or running the reload
    // callback, which would fail the test.
    scanWaybillNumbers(nullptr, dm_->ADOQuery15, [] { QFAIL("reloaded"); });
    QCOMPARE(env_->platform()->texts(),
             QStringList{QStringLiteral("列表中没有记录，无法扫描运单号！")});
}

QTEST_MAIN(TestScan)
#include "tst_scan.moc"
