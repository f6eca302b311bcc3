// The entry panel in the real main window: the Enter chain key by key, the
// number fields' keys, a payment date that stays missing while Timer 1 runs,
// and the list's footer and widths as the seller sees them.
#include "app/MainForm.h"
#include "app/ProgramFixture.h"
#include "grid/DataGrid.h"
#include "grid/GridFooter.h"
#include "grid/GridView.h"
#include "shipments/EntryPanel.h"
#include "shipments/ShipmentList.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

using namespace tolvi;
using test::Program;

namespace {

QWidget* focused() {
    return QApplication::focusWidget();
}

// The widget that holds the focus for a field (an editable box may hand it
// to its line edit).
bool hasFocus(QWidget* field) {
    // An editable combo box may hand the focus to its line edit, so field counts as focused when
    // it has the focus, contains the focused widget, or is that widget's focus proxy.
    QWidget* f = focused();
    return f && (f == field || field->isAncestorOf(f) || f->focusProxy() == field);
}

void pressEnter() {
    // Return goes to whatever holds the focus now, so each press acts where the previous step
    // moved the focus.
    QTest::keyClick(focused(), Qt::Key_Return);
}

void activate(Program& p) {
    p.main->activateWindow();
    // Key clicks need an active window for focus changes to follow; the wait confirms the window
    // became active.
    QApplication::setActiveWindow(p.main.get());
    QVERIFY(QTest::qWaitForWindowActive(p.main.get()));
}

} // namespace

class TestEntryKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void enterChainRunsToTheSave();
    void enterOnModifySaves();
    void numberFieldsPassEditingKeys();
    void missingPaymentDateStaysNull();
    void listFooterAndWidthsInTheMainWindow();
};

void TestEntryKeys::enterChainRunsToTheSave() {
    Program p;
    activate(p);
    EntryPanel* e = p.main->entryPanel();
    e->openForNew();
    // Expanding shows the quantity, amount and waybill fields that the chain passes through.
    e->toggleExpanded();
    QVERIFY(hasFocus(e->nameEdit()));
    // The order in which Enter must move the focus. An empty text means the field is passed with
    // its default left in place.
    const QList<std::pair<QWidget*, QString>> chain = {
        {e->nameEdit(), "张三"},
        {e->mobileEdit(), "13900001111"},
        {e->addressEdit(), "广州市天河区体育西路1号"},
        {e->dateEdit(), QString()},
        {e->courierBox(), "韵达快运"},
        {e->statusBox(), QString()},
        {e->quantityEdit(), QString()},
        {e->amountEdit(), QString()},
        {e->remarksEdit(), "加急"},
        {e->waybillEdit(), "YT1000000001"},
    };
    for (int i = 0; i < chain.size(); ++i) {
        const auto& [field, text] = chain.at(i);
        // The index in the failure message names the step whose field did not get the focus.
        QVERIFY2(hasFocus(field), qPrintable(QString::number(i)));
        if (!text.isEmpty()) {
            // Combo boxes get their edit text set directly; the other fields are typed key by key.
            if (auto* box = qobject_cast<QComboBox*>(field))
                box->setEditText(text);
            else
                test::typeText(focused(), text);
        }
        pressEnter();
    }
    QVERIFY(hasFocus(e->newButton()));
    pressEnter(); // saves, as the click does
    const auto r = p.rows("select a,b,d,g,z,ydh from data");
    QCOMPARE(r.rows.size(), size_t(1));
    QCOMPARE(r.rows[0].values[0].toString(), QStringLiteral("张三"));
    QCOMPARE(r.rows[0].values[2].toString(), QStringLiteral("韵达快运"));
    // Status was passed with an empty text, so the stored 未打印 is the box's default value.
    QCOMPARE(r.rows[0].values[3].toString(), QStringLiteral("未打印"));
    QCOMPARE(r.rows[0].values[4].toString(), QStringLiteral("加急"));
    QCOMPARE(r.rows[0].values[5].toString(), QStringLiteral("YT1000000001"));
    QCOMPARE(p.main->successTip()->text(), QStringLiteral("新建记录成功..."));

    // collapsed, the print status hands over to the save button
    e->toggleExpanded();
    e->statusBox()->setFocus();
    pressEnter();
    QVERIFY(hasFocus(e->newButton()));
}

void TestEntryKeys::enterOnModifySaves() {
    Program p;
    p.dm->ADOConnection1->exec("insert into data (a,b,c,d,g,day1,[1],[2]) values "
                               "('李四','138','旧地址','申通快递','未打印','2024-01-02',1,10)");
    // The list must hold the record before openForModify can load it.
    p.main->showAllRecords();
    activate(p);
    EntryPanel* e = p.main->entryPanel();
    e->openForModify(true);
    e->addressEdit()->setText("新地址");
    e->remarksEdit()->setFocus();
    pressEnter();
    QVERIFY(hasFocus(e->waybillEdit()));
    pressEnter();
    QVERIFY(hasFocus(e->modifyButton()));
    pressEnter();
    QCOMPARE(p.rows("select c from data").rows[0].values[0].toString(), QStringLiteral("新地址"));
    // A successful modify hides the panel.
    QVERIFY(!e->isVisible());
}

void TestEntryKeys::numberFieldsPassEditingKeys() {
    Program p;
    activate(p);
    EntryPanel* e = p.main->entryPanel();
    e->openForNew();
    e->toggleExpanded();
    QLineEdit* q = e->quantityEdit();
    q->setFocus();
    q->selectAll();
    // Trace: "12.5", then Home and Delete give "2.5". End and Backspace give "2.", Left puts the
    // cursor before the point, and typing 9 gives "29.".
    QTest::keyClicks(q, "12.5");
    QTest::keyClick(q, Qt::Key_Home);
    QTest::keyClick(q, Qt::Key_Delete);
    QCOMPARE(q->text(), QStringLiteral("2.5"));
    QTest::keyClick(q, Qt::Key_End);
    QTest::keyClick(q, Qt::Key_Backspace);
    QTest::keyClick(q, Qt::Key_Left);
    QTest::keyClicks(q, "9");
    QCOMPARE(q->text(), QStringLiteral("29."));
    QTest::keyClicks(q, "a -e+inf"); // characters other than digits and the point
    QCOMPARE(q->text(), QStringLiteral("29."));
    // Ctrl+A selects everything, so the typed 3 replaces the whole text.
    QTest::keyClick(q, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(q, "3");
    QCOMPARE(q->text(), QStringLiteral("3"));
}

void TestEntryKeys::missingPaymentDateStaysNull() {
    Program p;
    // The record has no day1, so the date field opens empty.
    p.dm->ADOConnection1->exec("insert into data (a,b,c,d,g,[1],[2]) values "
                               "('王五','137','旧地址','韵达快运','未打印',1,5)");
    p.main->showAllRecords();
    EntryPanel* e = p.main->entryPanel();
    e->openForModify(false);
    QVERIFY(e->dateIsEmpty());
    // The wait outlasts at least one timer tick, so a refill would have shown by now.
    QTest::qWait(800); // Timer 1 runs every half second
    QVERIFY(e->dateIsEmpty());
    e->addressEdit()->setText("新地址");
    e->modifyButton()->click();
    QVERIFY(p.env.platform()->messages.isEmpty());
    auto r = p.rows("select c,day1 from data");
    QCOMPARE(r.rows[0].values[0].toString(), QStringLiteral("新地址"));
    // Saving without a typed date stores NULL in day1, not today's date.
    QVERIFY(r.rows[0].values[1].isNull());

    // a date the seller types is stored
    e->openForModify(false);
    QVERIFY(e->dateIsEmpty());
    e->dateEdit()->setText("2024-06-01");
    e->modifyButton()->click();
    r = p.rows("select day1 from data");
    QCOMPARE(r.rows[0].values[0].toString(), QStringLiteral("2024-06-01"));

    // a record with a date: an emptied field is refilled as before
    e->openForModify(false);
    e->dateEdit()->clear();
    // QTRY retries for up to 800 ms, leaving the timer time to refill the field with today's date.
    QTRY_COMPARE_WITH_TIMEOUT(e->dateEdit()->text(), QDate::currentDate().toString("yyyy-MM-dd"),
                              800);
}

void TestEntryKeys::listFooterAndWidthsInTheMainWindow() {
    Program p;
    // Inserts 10010 rows, named r1 to r10010, each with [1]=1 and [2]=250.
    p.dm->ADOConnection1->execBound(
        "WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM n WHERE x<10010) "
        "INSERT INTO data (a,b,[1],[2]) SELECT 'r'||x, '13800000000', 1, 250 FROM n",
        {});
    p.dm->ADOConnection1->exec("update data set [2]=97.29 where a='r1'");
    p.main->showAllRecords();
    // Zero-wait processing runs the pending events, so the footer shows the opened data before it
    // is read.
    QTest::qWait(0);
    grid::DataGrid* g = p.main->shipmentList()->grid();
    auto* footer = g->findChild<grid::GridFooter*>();
    // The footer sum of column 8 is 10009 × 250 + 97.29 = 2502250 + 97.29 = 2502347.29.
    QCOMPARE(g->footerDisplayText(8), QStringLiteral("2502347.29"));
    // What the footer widget shows must equal the grid's footer text for the count column and both
    // number columns.
    for (int column : {1, 7, 8})
        QCOMPARE(footer->shownText(column), g->footerDisplayText(column));
    QCOMPARE(footer->shownText(1), QStringLiteral("共10010条记录"));

    // the seller's drag, then the pop-up's reset back to the designed widths
    QHeaderView* header = g->view()->horizontalHeader();
    // The designed width is read before the drag, so the reset can be checked against it.
    const int designed = header->sectionSize(2);
    header->resizeSection(2, designed + 150);
    QCOMPARE(header->sectionSize(2), designed + 150);
    // The reset action is found by its object name, and its text is then checked separately.
    QAction* reset = p.main->listMenu()->findChild<QAction*>(QStringLiteral("popupResetWidths"));
    QVERIFY(reset);
    QCOMPARE(reset->text(), QStringLiteral("恢复默认列宽"));
    reset->trigger();
    QCOMPARE(header->sectionSize(2), designed);
}

QTEST_MAIN(TestEntryKeys)
#include "tst_entrykeys.moc"
