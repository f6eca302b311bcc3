// Waybill numbers: the increment rules, the operations on table data, and
// "填写运单号" on the real window, also as offered after a printed batch run.

#include "data/Dm.h"
#include "data/Schema.h"
#include "data/db/Dataset.h"
#include "data/db/DbError.h"
#include "platform/PreviewDialog.h"
#include "support/TestEnv.h"
#include "waybill/FillWaybillNumbers.h"
#include "waybill/MarkPrinted.h"
#include "waybill/PrintRuns.h"
#include "waybill/WaybillForms.h"
#include "waybill/WaybillNumberRule.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

using namespace tolvi;

namespace {

// Acts on the modal window of type T once it is open (the window runs its
// own event loop, so the test cannot wait for it to return first).
template <typename T> void whenModal(std::function<void(T*)> act) {
    // The timer has no parent and polls every 10 ms. It stops and schedules its own deletion once
    // a window of type T is the active modal widget.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // The timer stops before act runs, so a later timeout cannot call act a second time
            // while act is still working.
            timer->stop();
            timer->deleteLater();
            act(w);
        }
    });
    timer->start();
}

// This reads the text of every row in column c. Each cell must have an item, since item(r, c) is
// dereferenced unchecked.
QStringList column(const QTableWidget* table, int c) {
    QStringList out;
    for (int r = 0; r < table->rowCount(); ++r)
        out.append(table->item(r, c)->text());
    return out;
}

} // namespace

// This class covers three layers. The rule functions are checked directly. The save and clash
// functions are checked against the table through ADOConnection1. The dialog is driven with keys
// and clicks, and its results are read back by rowid.
class TestWaybillNumbers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void nextNumber_data();
    void nextNumber();
    void s10CheckDigits_data();
    void s10CheckDigits();
    void pattern_data();
    void pattern();
    void courierOfRecordText_data();
    void courierOfRecordText();

    void saveIsAllOrNothing();
    void clashes();

    void dialogProposesInOrderAndSaves();
    void dialogKeepsTheSellersCorrection();
    void dialogAsksBeforeOverwriting_data();
    void dialogAsksBeforeOverwriting();
    void dialogRefusesANumberHeldElsewhere();
    void dialogAsksAboutNumbersOutOfPattern();
    void dialogSeriesThatRunsOut();

    void offeredAfterBatchInPrintOrder_data();
    void offeredAfterBatchInPrintOrder();

private:
    qint64 insert(const QString& a, const QString& d, const QString& ydh = {});
    QString stored(qint64 rowid) const;

    std::unique_ptr<test::TestEnv> env_;
    std::unique_ptr<Tdmfm> dm_;
    // Unlike env_ and dm_, forms_ is not rebuilt in init, so one instance serves every test
    // function.
    WaybillForms forms_;
};

void TestWaybillNumbers::init() {
    env_ = std::make_unique<test::TestEnv>();
    dm_ = std::make_unique<Tdmfm>(mainConnectionString(env_->dataMdb()));
}

void TestWaybillNumbers::cleanup() {
    dm_.reset();
    env_.reset();
}

// Every record gets the same phone and g = 未打印, and an empty ydh is stored as NULL.
qint64 TestWaybillNumbers::insert(const QString& a, const QString& d, const QString& ydh) {
    dm_->ADOConnection1->execBound(
        QStringLiteral("INSERT INTO data (a, b, c, d, g, ydh) VALUES (?, ?, ?, ?, ?, ?)"),
        {a, QStringLiteral("13800000000"), QStringLiteral("地址 ") + a, d, QStringLiteral("未打印"),
         ydh.isNull() ? QVariant() : QVariant(ydh)});
    return dm_->ADOConnection1->lastInsertRowid();
}

QString TestWaybillNumbers::stored(qint64 rowid) const {
    const auto rows = dm_->ADOConnection1->selectBound(
        QStringLiteral("SELECT ydh FROM data WHERE rowid = ?"), {rowid});
    const QVariant v = rows.rows.at(0).values.at(0);
    return v.isNull() ? QStringLiteral("<null>") : v.toString();
}

void TestWaybillNumbers::nextNumber_data() {
    QTest::addColumn<bool>("s10");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("next"); // empty: none
    QTest::newRow("plain") << false << "773000000098"
                           << "773000000099";
    // The carry keeps the zero-padded width: 0099 becomes 0100, still 4 digits.
    QTest::newRow("carry keeps width") << false << "0099"
                                       << "0100";
    QTest::newRow("long carry") << false << "773012345678999"
                                << "773012345679000";
    // A 20-digit number is larger than qint64 can hold, so this row checks that the increment
    // still carries correctly at that size.
    QTest::newRow("beyond 64 bits") << false << "99345678901234567899"
                                    << "99345678901234567900";
    QTest::newRow("letter prefix") << false << "YT7001234567"
                                   << "YT7001234568";
    QTest::newRow("letter prefix carry") << false << "JT0009"
                                         << "JT0010";
    // 999 would need a fourth digit, so there is no next number rather than a wider one.
    QTest::newRow("width overflow") << false << "999"
                                    << "";
    QTest::newRow("prefix width overflow") << false << "A999"
                                           << "";
    QTest::newRow("no digits") << false << "ABC"
                               << "";
    QTest::newRow("empty") << false << ""
                           << "";
    // The serial 12345678 becomes 12345679 and its check digit is recomputed, going from 5 to 9.
    QTest::newRow("s10") << true << "EE123456785CN"
                         << "EE123456799CN";
    QTest::newRow("s10 again") << true << "EE123456799CN"
                               << "EE123456808CN";
    // The serial 12345613 becomes 12345614, and the check digit comes out as 0.
    QTest::newRow("s10 check 10 is 0") << true << "EE123456136CN"
                                       << "EE123456140CN";
    QTest::newRow("s10 check 11 is 5") << true << "RR000000005CN"
                                       << "RR000000014CN";
    // A wrong check digit in the given number means no next number is offered.
    QTest::newRow("s10 wrong check digit") << true << "EE123456784CN"
                                           << "";
    // The serial 99999999 has no successor within eight digits.
    QTest::newRow("s10 serial overflow") << true << "EE999999995CN"
                                         << "";
    QTest::newRow("s10 not s10") << true << "773000000098"
                                 << "";
}

void TestWaybillNumbers::nextNumber() {
    QFETCH(bool, s10);
    QFETCH(QString, number);
    QFETCH(QString, next);
    const auto got =
        nextWaybillNumber(number, s10 ? WaybillNumberRule::S10 : WaybillNumberRule::Plain);
    // value_or turns "no next number" into an empty string, matching the empty expected cells.
    QCOMPARE(got.value_or(QString()), next);
}

void TestWaybillNumbers::s10CheckDigits_data() {
    QTest::addColumn<QString>("number");
    // Published examples and the two folded remainders.
    for (const char* n : {"EE123456785CN", "AA473124829GB", "EE123456140CN", "RR000000005CN"})
        QTest::newRow(n) << QString::fromLatin1(n);
}

void TestWaybillNumbers::s10CheckDigits() {
    QFETCH(QString, number);
    // mid(2, 8) is the eight-digit serial and mid(10, 1) the single check digit. For EE123456785CN
    // these are 12345678 and 5.
    QCOMPARE(s10CheckDigit(number.mid(2, 8)), number.mid(10, 1).toInt());
    QCOMPARE(waybillNumberProblem(number, WaybillNumberRule::S10), QString());
}

void TestWaybillNumbers::pattern_data() {
    QTest::addColumn<bool>("s10");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("problem");
    const QString s10Format = QStringLiteral("EMS运单号应为13位：2个字母、9位数字、2个字母");
    // 8 and 20 are the inclusive length bounds of the Plain rule; the 7- and 21-digit rows fail.
    QTest::newRow("8 digits") << false << "12345678"
                              << "";
    QTest::newRow("20 digits") << false << "12345678901234567890"
                               << "";
    QTest::newRow("letters first") << false << "YT7001234567"
                                   << "";
    QTest::newRow("7") << false << "1234567"
                       << "运单号应为8至20位";
    QTest::newRow("21") << false << "123456789012345678901"
                        << "运单号应为8至20位";
    QTest::newRow("letter inside") << false << "12345A678"
                                   << "运单号只能是数字，前面可带字母";
    QTest::newRow("letters only") << false << "ABCDEFGHIJ"
                                  << "运单号应以数字结尾";
    QTest::newRow("s10 ok") << true << "EE123456785CN"
                            << "";
    // The layout is correct but the check digit is not, and the message names the digit that fits
    // (5).
    QTest::newRow("s10 check") << true << "EE123456784CN"
                               << "EMS运单号的校验位应为5";
    QTest::newRow("s10 one letter") << true << "E1234567851CN" << s10Format;
    QTest::newRow("s10 digits") << true << "1234567890123" << s10Format;
    // Lower case fails S10 here. The scan window still accepts lower-case input because it
    // upper-cases it before checking.
    QTest::newRow("s10 lower case") << true << "ee123456785cn" << s10Format;
}

void TestWaybillNumbers::pattern() {
    QFETCH(bool, s10);
    QFETCH(QString, number);
    QFETCH(QString, problem);
    QCOMPARE(waybillNumberProblem(number, s10 ? WaybillNumberRule::S10 : WaybillNumberRule::Plain),
             problem);
}

void TestWaybillNumbers::courierOfRecordText_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("courier"); // -1: none
    QTest::newRow("list name") << "EMS邮政快递" << int(Courier::EMS);
    QTest::newRow("caption") << "邮政特快专递 (EMS)" << int(Courier::EMS);
    // Surrounding spaces are ignored and a lower-case code is accepted.
    QTest::newRow("code") << " sto " << int(Courier::STO);
    QTest::newRow("short name") << "中通快递" << int(Courier::ZTO);
    QTest::newRow("zjs") << "宅急送" << int(Courier::ZJS);
    QTest::newRow("every list name maps back") << "" << -2;
    QTest::newRow("other") << "德邦物流" << -1;
    QTest::newRow("empty") << "  " << -1;
}

void TestWaybillNumbers::courierOfRecordText() {
    QFETCH(QString, text);
    QFETCH(int, courier);
    // The -2 row checks every courier in kAllCouriers. Its list name (if it has one) and its
    // caption must both map back to it, and only EMS may use the S10 rule.
    if (courier == -2) {
        for (Courier c : kAllCouriers) {
            if (!courierListName(c).isEmpty())
                QCOMPARE(courierFromText(courierListName(c)), std::optional<Courier>(c));
            QCOMPARE(courierFromText(courierCaption(c)), std::optional<Courier>(c));
            QCOMPARE(waybillNumberRule(c),
                     c == Courier::EMS ? WaybillNumberRule::S10 : WaybillNumberRule::Plain);
        }
        return;
    }
    const auto got = courierFromText(text);
    QCOMPARE(got ? int(*got) : -1, courier);
}

// A statement failing half-way leaves every record as it was.
void TestWaybillNumbers::saveIsAllOrNothing() {
    const qint64 a = insert(QStringLiteral("甲"), QStringLiteral("申通快递"));
    // b already has a number, so the test can show it survives the failed call.
    const qint64 b = insert(QStringLiteral("乙"), QStringLiteral("申通快递"), "OLD00000001");
    // A trigger is SQLite's own, outside the Jet dialect.
    dm_->ADOConnection1->execBound(
        QStringLiteral(
            "CREATE TRIGGER refuse BEFORE UPDATE OF ydh ON data WHEN NEW.ydh = '77300000009' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END"),
        {});
    // The trigger aborts only b's update. a still reading <null> afterwards shows that a's write
    // was undone along with b's failure.
    QVERIFY_THROWS_EXCEPTION(
        db::DbError,
        saveWaybillNumbers(*dm_->ADOConnection1, {{a, "77300000008"}, {b, "77300000009"}}));
    QCOMPARE(stored(a), QStringLiteral("<null>"));
    QCOMPARE(stored(b), QStringLiteral("OLD00000001"));
    // An empty string saves as NULL, clearing b's old number.
    saveWaybillNumbers(*dm_->ADOConnection1, {{a, "77300000008"}, {b, ""}});
    QCOMPARE(stored(a), QStringLiteral("77300000008"));
    QCOMPARE(stored(b), QStringLiteral("<null>"));
}

void TestWaybillNumbers::clashes() {
    auto& c = *dm_->ADOConnection1;
    const qint64 a = insert(QStringLiteral("甲"), {}, "77300000001");
    const qint64 b = insert(QStringLiteral("乙"), {}, "77300000002");
    const qint64 d = insert(QStringLiteral("丁"), {});
    QCOMPARE(recordHoldingWaybillNumber(c, "77300000002")->rowid, b);
    QCOMPARE(recordHoldingWaybillNumber(c, "77300000002")->name, QStringLiteral("乙"));
    // The third argument excludes a rowid, so b's own number is not reported as held by another
    // record.
    QVERIFY(!recordHoldingWaybillNumber(c, "77300000002", b));
    QVERIFY(!recordHoldingWaybillNumber(c, "77300000003"));

    // b is renumbered, so its old number is free for a.
    QVERIFY(!findWaybillClash(c, {{a, "77300000002"}, {b, "77300000005"}}));
    // b keeps its number: a may not take it.
    auto clash = findWaybillClash(c, {{a, "77300000002"}, {d, "77300000003"}});
    QVERIFY(clash);
    QCOMPARE(clash->rowid, a);
    QCOMPARE(clash->with.name, QStringLiteral("乙"));
    // The same number twice among the new ones.
    clash = findWaybillClash(c, {{a, "77300000007"}, {d, "77300000007"}});
    QVERIFY(clash);
    // Within the new numbers, the later entry (d) is reported as clashing with the earlier one
    // (a).
    QCOMPARE(clash->rowid, d);
    QCOMPARE(clash->with.rowid, a);
    QCOMPARE(clash->with.name, QStringLiteral("甲"));
    // Only records with a non-NULL number appear in the result, so d is absent.
    QCOMPARE(storedWaybillNumbers(c, {d, b, a}),
             (QHash<qint64, QString>{{a, "77300000001"}, {b, "77300000002"}}));
}

void TestWaybillNumbers::dialogProposesInOrderAndSaves() {
    const qint64 a = insert(QStringLiteral("甲"), QStringLiteral("EMS邮政快递"));
    const qint64 b = insert(QStringLiteral("乙"), QStringLiteral("EMS邮政快递"));
    const qint64 c = insert(QStringLiteral("丙"), QStringLiteral("EMS邮政快递"));
    // Print order differs from the table's; the courier comes from the first record.
    FillWaybillNumbersDialog dialog(dm_->ADOConnection1, {c, a, b}, std::nullopt);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("填写运单号"));
    QCOMPARE(dialog.rule(), WaybillNumberRule::S10);
    QCOMPARE(column(dialog.table(), FillWaybillNumbersDialog::NameColumn),
             (QStringList{"丙", "甲", "乙"}));
    // Typing the first number fills the whole column. Each row is derived from the one above: 785
    // to 799 to 808.
    QTest::keyClicks(dialog.firstNumberEdit(), "ee123456785cn");
    QCOMPARE(column(dialog.table(), FillWaybillNumbersDialog::NumberColumn),
             (QStringList{"EE123456785CN", "EE123456799CN", "EE123456808CN"}));
    // No message appears because the records held no numbers and nothing clashes.
    QTest::keyClick(dialog.firstNumberEdit(), Qt::Key_Return); // 保存 is the default
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(env_->platform()->messages.isEmpty());
    QCOMPARE(stored(c), QStringLiteral("EE123456785CN"));
    QCOMPARE(stored(a), QStringLiteral("EE123456799CN"));
    QCOMPARE(stored(b), QStringLiteral("EE123456808CN"));
}

void TestWaybillNumbers::dialogKeepsTheSellersCorrection() {
    const qint64 a = insert(QStringLiteral("甲"), QStringLiteral("申通快递"));
    const qint64 b = insert(QStringLiteral("乙"), QStringLiteral("申通快递"));
    const qint64 c = insert(QStringLiteral("丙"), QStringLiteral("申通快递"));
    FillWaybillNumbersDialog dialog(dm_->ADOConnection1, {a, b, c}, Courier::STO);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    // This proposes 773000000098, …099 and …100 for the three rows.
    QTest::keyClicks(dialog.firstNumberEdit(), "773000000098");
    // A spoiled form: the seller types the number of the second one over.
    QTableWidget* table = dialog.table();
    table->setFocus();
    table->setCurrentCell(1, FillWaybillNumbersDialog::NumberColumn);
    QTest::keyClick(table, Qt::Key_F2);
    QWidget* editor = QApplication::focusWidget();
    QVERIFY(qobject_cast<QLineEdit*>(editor) && table->isAncestorOf(editor));
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(editor, "773000000105");
    QTest::keyClick(editor, Qt::Key_Return); // the delegate commits from the event loop
    // Row 2 keeps …100 after row 1 is changed to …105, so an edited cell does not renumber the
    // rows below it. QTRY polls because the commit arrives later.
    QTRY_COMPARE(column(table, FillWaybillNumbersDialog::NumberColumn),
                 (QStringList{"773000000098", "773000000105", "773000000100"}));
    dialog.saveButton()->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(stored(b), QStringLiteral("773000000105"));
    QCOMPARE(stored(c), QStringLiteral("773000000100"));
}

void TestWaybillNumbers::dialogAsksBeforeOverwriting_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QStringList>("expected");
    // No saves the other numbers but keeps b's old one. Cancel saves nothing and does not accept,
    // leaving the dialog open.
    QTest::newRow("yes overwrites")
        << int(MsgButton::Yes) << true << QStringList{"77300000001", "77300000002"};
    QTest::newRow("no keeps the old")
        << int(MsgButton::No) << true << QStringList{"77300000001", "OLD00000009"};
    QTest::newRow("cancel goes back")
        << int(MsgButton::Cancel) << false << QStringList{"<null>", "OLD00000009"};
}

void TestWaybillNumbers::dialogAsksBeforeOverwriting() {
    QFETCH(int, answer);
    QFETCH(bool, accepted);
    QFETCH(QStringList, expected);
    const qint64 a = insert(QStringLiteral("甲"), QStringLiteral("申通快递"));
    const qint64 b = insert(QStringLiteral("乙"), QStringLiteral("申通快递"), "OLD00000009");
    FillWaybillNumbersDialog dialog(dm_->ADOConnection1, {a, b}, Courier::STO);
    dialog.show();
    // StoredColumn shows the number already in the table, and an empty cell for NULL.
    QCOMPARE(column(dialog.table(), FillWaybillNumbersDialog::StoredColumn),
             (QStringList{"", "OLD00000009"}));
    QTest::keyClicks(dialog.firstNumberEdit(), "77300000001");
    env_->platform()->answers.enqueue(MsgButton(answer));
    dialog.saveButton()->click();
    QCOMPARE(env_->platform()->messages.size(), 1);
    // Each record about to be overwritten is listed as 第n张 name：old → new, with one question for
    // the whole save.
    QVERIFY(env_->platform()->lastText().contains(
        QStringLiteral("第2张 乙：OLD00000009 → 77300000002")));
    QCOMPARE(dialog.result() == QDialog::Accepted, accepted);
    QCOMPARE((QStringList{stored(a), stored(b)}), expected);
}

void TestWaybillNumbers::dialogRefusesANumberHeldElsewhere() {
    const qint64 a = insert(QStringLiteral("甲"), QStringLiteral("申通快递"));
    const qint64 b = insert(QStringLiteral("乙"), QStringLiteral("申通快递"));
    insert(QStringLiteral("别人"), QStringLiteral("申通快递"), "77300000002");
    FillWaybillNumbersDialog dialog(dm_->ADOConnection1, {a, b}, Courier::STO);
    dialog.show();
    QTest::keyClicks(dialog.firstNumberEdit(), "77300000001");
    dialog.saveButton()->click();
    // b's proposed number (77300000002) is held by 别人, so the save is refused as a whole. a's free
    // number is not saved either.
    QCOMPARE(env_->platform()->texts(),
             QStringList{QStringLiteral("运单号 77300000002 已在记录“别人”上，不能重复使用！")});
    QVERIFY(dialog.isVisible());
    // The current row moves to the refused record.
    QCOMPARE(dialog.table()->currentRow(), 1);
    QCOMPARE(stored(a), QStringLiteral("<null>"));
    QCOMPARE(stored(b), QStringLiteral("<null>"));
}

void TestWaybillNumbers::dialogAsksAboutNumbersOutOfPattern() {
    const qint64 a = insert(QStringLiteral("甲"), QStringLiteral("EMS邮政快递"));
    FillWaybillNumbersDialog dialog(dm_->ADOConnection1, {a}, Courier::EMS);
    dialog.show();
    QTest::keyClicks(dialog.firstNumberEdit(), "EE123456784CN");
    // The status label warns while typing, before any save is attempted.
    QVERIFY(dialog.statusLabel()->text().contains(QStringLiteral("EMS运单号的校验位应为5")));
    dialog.saveButton()->click(); // unanswered: 否
    QVERIFY(env_->platform()->lastText().contains(
        QStringLiteral("第1张 甲：EE123456784CN（EMS运单号的校验位应为5）")));
    QCOMPARE(stored(a), QStringLiteral("<null>"));
    QVERIFY(dialog.isVisible());
    env_->platform()->answers.enqueue(MsgButton::Yes);
    dialog.saveButton()->click();
    QCOMPARE(stored(a), QStringLiteral("EE123456784CN"));

    // With the first number left empty, a second dialog on the same record refuses to save and
    // shows a message.
    FillWaybillNumbersDialog empty(dm_->ADOConnection1, {a}, Courier::EMS);
    empty.show();
    empty.saveButton()->click();
    QCOMPARE(env_->platform()->lastText(), QStringLiteral("第一张运单号必须输入！"));
}

// Width kept: after 999999 a six-digit series has no next number; the rest is
// left for the seller and saved as typed.
void TestWaybillNumbers::dialogSeriesThatRunsOut() {
    const qint64 a = insert(QStringLiteral("甲"), QStringLiteral("圆通速递"));
    const qint64 b = insert(QStringLiteral("乙"), QStringLiteral("圆通速递"));
    const qint64 c = insert(QStringLiteral("丙"), QStringLiteral("圆通速递"));
    FillWaybillNumbersDialog dialog(dm_->ADOConnection1, {a, b, c}, std::nullopt);
    dialog.show();
    QTest::keyClicks(dialog.firstNumberEdit(), "YT999998");
    // YT999999 has no successor within six digits, so the third cell stays empty. The status
    // reports one form after it without a number.
    QCOMPARE(column(dialog.table(), FillWaybillNumbersDialog::NumberColumn),
             (QStringList{"YT999998", "YT999999", ""}));
    QVERIFY(dialog.statusLabel()->text().contains(QStringLiteral("其后 1 张")));
    dialog.saveButton()->click();
    QCOMPARE(stored(a), QStringLiteral("YT999998"));
    QCOMPARE(stored(b), QStringLiteral("YT999999"));
    // An empty cell is saved as NULL.
    QCOMPARE(stored(c), QStringLiteral("<null>"));
}

void TestWaybillNumbers::offeredAfterBatchInPrintOrder_data() {
    QTest::addColumn<int>("fromPage");         // 0: all pages
    QTest::addColumn<QStringList>("expected"); // ydh of N0..N4
    // Filter 申通快递 (N2 is 圆通), sort by name descending: print order N4,
    // N3, N1, N0; pages [N4] [N3 N1] [N0].
    QTest::newRow("all pages") << 0
                               << QStringList{"773000000101", "773000000100", "<null>",
                                              "773000000099", "773000000098"};
    // Page 2 holds N3 and N1, which get …098 and …099.
    QTest::newRow("page 2") << 2
                            << QStringList{"<null>", "773000000099", "<null>", "773000000098",
                                           "<null>"};
}

void TestWaybillNumbers::offeredAfterBatchInPrintOrder() {
    QFETCH(int, fromPage);
    QFETCH(QStringList, expected);
    QList<qint64> ids;
    for (int i = 0; i < 5; ++i)
        ids.append(insert(QStringLiteral("N%1").arg(i),
                          i == 2 ? QStringLiteral("圆通速递") : QStringLiteral("申通快递")));
    db::Dataset* list = dm_->ADOQuery15;
    list->setSql(QStringLiteral("select * from data where d='申通快递'"));
    list->open();
    list->sort(QStringLiteral("a DESC"));

    auto* platform = env_->platform();
    test::PrintDialogAnswer choice;
    choice.outputFile = env_->path(QStringLiteral("out.pdf"));
    // Setting fromPage and toPage to the same value prints a single page, and 0 prints all of
    // them.
    choice.fromPage = choice.toPage = fromPage;
    platform->printDialogAnswers.enqueue(choice);
    platform->answers.enqueue(MsgButton::Yes); // mark printed
    platform->answers.enqueue(MsgButton::Yes); // fill in the numbers
    QStringList shownNames;
    // The hook is set up before the call because printBatchWaybills blocks while the dialog is
    // open.
    whenModal<FillWaybillNumbersDialog>([&](FillWaybillNumbersDialog* dialog) {
        shownNames = column(dialog->table(), FillWaybillNumbersDialog::NameColumn);
        QTest::keyClicks(dialog->firstNumberEdit(), "773000000098");
        dialog->saveButton()->click();
    });
    platform->previewScripts.enqueue([](PreviewDialog& dialog) {
        // The script clicks the preview's 打印设置 button and then its 打印 button, in that order.
        test::clickPreviewButton(dialog, QStringLiteral("打印设置"));
        test::clickPreviewButton(dialog, QStringLiteral("打印"));
    });
    printBatchWaybills(nullptr, forms_.batch, Courier::STO, list, {"S", "1", "A"});

    // Page 2 has two records, and all pages together have four.
    const int printed = fromPage ? 2 : 4;
    QCOMPARE(platform->texts(), (QStringList{markPrintedQuestionText(printed),
                                             fillWaybillNumbersQuestionText(printed)}));
    QCOMPARE(shownNames,
             (fromPage ? QStringList{"N3", "N1"} : QStringList{"N4", "N3", "N1", "N0"}));
    QStringList got;
    for (qint64 id : ids)
        got.append(stored(id));
    QCOMPARE(got, expected);
    // The list was reloaded in its order and shows the numbers.
    QCOMPARE(list->sortSpec(), QStringLiteral("a DESC"));
    list->moveTo(1);
    // In a DESC order (N4, N3, N1, N0), position 1 is N3, whose expected value is expected.at(3).
    QCOMPARE(list->fieldByName(QStringLiteral("ydh")).asString(), expected.at(3));
}

QTEST_MAIN(TestWaybillNumbers)
#include "tst_waybillnumbers.moc"
