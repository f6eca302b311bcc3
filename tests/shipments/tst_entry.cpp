// The entry panel and the sender panel against a real data.mdb.
#include "data/Dm.h"
#include "data/Schema.h"
#include "grid/DataGrid.h"
#include "grid/GridView.h"
#include "shipments/EntryPanel.h"
#include "shipments/QuickQueryPanel.h"
#include "shipments/SenderPanel.h"
#include "shipments/ShipmentList.h"
#include "support/TestEnv.h"
#include "waybill/WaybillForms.h"

#include "platform/Platform.h"

#include <QComboBox>
#include <QItemSelection>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace tolvi;

namespace {

// Widgets are parented to window, so they are destroyed with it. The entry panel reads the default
// courier and the selected rows through callbacks into the sender panel and the list. Success tips
// from both panels land in tips. The window is shown and made active so the focus comparisons in
// the tests are meaningful. ADOTable5 is opened here because the panels are built on it.
struct Fixture {
    test::TestEnv env;
    Tdmfm dm{mainConnectionString()};
    WaybillForms forms;
    QWidget window;
    QuickQueryPanel* query = new QuickQueryPanel(&window);
    ShipmentList list{&dm, query, &window};
    QStringList tips;
    SenderPanel* sender;
    EntryPanel* entry;
    Fixture() {
        sender = new SenderPanel(
            dm.ADOQuery7, dm.ADOTable6, forms, [this](const QString& t) { tips << t; }, &window);
        EntryPanel::Queries queries;
        queries.defaultCourier = [this] { return sender->defaultCourier(); };
        queries.selectedRows = [this] { return list.selectedRows(); };
        entry = new EntryPanel(dm.ADOQuery15, dm.ADOTable5, queries, &window);
        QObject::connect(entry, &EntryPanel::listReloadRequested, &list,
                         &ShipmentList::showAllRecords);
        QObject::connect(entry, &EntryPanel::successTip, entry,
                         [this](const QString& t) { tips << t; });
        window.resize(1000, 600);
        window.show();
        QApplication::setActiveWindow(&window);
        dm.ADOTable5->open();
    }
    // Reads the database directly, past the panels and their datasets.
    db::ResultSet rows(const QString& sql) { return dm.ADOConnection1->select(sql); }
    // The spaces around the name and waybill number test trimming. The 17-digit order number
    // exceeds 2^53, so it would lose digits if stored as a double and not as text.
    void fill() {
        entry->nameEdit()->setText("  张三 ");
        entry->mobileEdit()->setText("13900001111");
        entry->addressEdit()->setText("广东省 广州市 天河区 体育西路1号");
        entry->courierBox()->setEditText("顺丰速运");
        entry->statusBox()->setEditText("未打印");
        entry->dateEdit()->setText("2024-05-06");
        entry->goodsEdit()->setText("T恤");
        entry->amountEdit()->setText("88.5");
        entry->quantityEdit()->setText("2");
        entry->memberEdit()->setText("buyer");
        entry->orderEdit()->setText("35153131473293579");
        entry->waybillEdit()->setText(" SF1234567890 ");
        entry->remarksEdit()->setText("加急");
    }
};

} // namespace

class TestEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void newRecordLandsInItsColumns();
    void requiredFields_data();
    void requiredFields();
    void badNumberWritesNothing();
    void modifyKeepsBuyerMessage();
    void nullDateOpensWithEmptyDate();
    void emptyNameCannotBeModified();
    void deleteSelectedAfterConfirming();
    void keyFilterAndEnterChain();
    void bulkDeleteIsOneTransaction();
    void deleteQuestionShowsTheWarningIcon();
    void senderProfileSaves();
    void senderUnsavedEditsReachNewRecords();
    void senderHintsAtCutTexts();
};

void TestEntry::newRecordLandsInItsColumns() {
    Fixture f;
    // An unsaved courier typed in the sender panel still becomes the new record's default through
    // the defaultCourier callback.
    f.sender->courierBox()->setEditText("自定义快递");
    f.entry->openForNew();
    QCOMPARE(f.entry->courierBox()->currentText(), QStringLiteral("自定义快递"));
    QVERIFY(f.entry->newButton()->isVisible());
    QVERIFY(!f.entry->modifyButton()->isVisible());
    f.fill();
    f.entry->newButton()->click();
    // Columns as mapped by fill: a name, b mobile, c address, d courier, g status, h goods, i
    // member, j order, k untouched, z remarks, [1] quantity, [2] amount, day1 date, ydh waybill.
    const auto r = f.rows("select a,b,c,d,g,h,i,j,k,z,[1],[2],day1,ydh from data");
    QCOMPARE(r.rows.size(), size_t(1));
    const QList<QVariant>& v = r.rows[0].values;
    QCOMPARE(v[0].toString(), QStringLiteral("张三"));
    QCOMPARE(v[1].toString(), QStringLiteral("13900001111"));
    QCOMPARE(v[2].toString(), QStringLiteral("广东省 广州市 天河区 体育西路1号"));
    QCOMPARE(v[3].toString(), QStringLiteral("顺丰速运"));
    QCOMPARE(v[4].toString(), QStringLiteral("未打印"));
    QCOMPARE(v[5].toString(), QStringLiteral("T恤"));
    QCOMPARE(v[6].toString(), QStringLiteral("buyer"));
    QCOMPARE(v[7].toString(), QStringLiteral("35153131473293579")); // text, all digits
    // fill sets nothing that maps to k, so it stays NULL.
    QVERIFY(v[8].isNull());
    QCOMPARE(v[9].toString(), QStringLiteral("加急"));
    QCOMPARE(v[10].toDouble(), 2.0);
    QCOMPARE(v[11].toDouble(), 88.5);
    QCOMPARE(v[12].toString(), QStringLiteral("2024-05-06"));
    QCOMPARE(v[13].toString(), QStringLiteral("SF1234567890"));
    QCOMPARE(f.tips, QStringList{"新建记录成功..."});
    // still open in new mode, cleared but for courier, status and date
    QVERIFY(f.entry->isVisible());
    QCOMPARE(f.entry->quantityEdit()->text(), QStringLiteral("1"));
    QCOMPARE(f.entry->amountEdit()->text(), QStringLiteral("0"));
    QVERIFY(f.entry->nameEdit()->text().isEmpty());
    QCOMPARE(f.entry->courierBox()->currentText(), QStringLiteral("顺丰速运"));
    QCOMPARE(f.entry->dateEdit()->text(), QStringLiteral("2024-05-06"));
    QVERIFY(!f.entry->modifyButton()->isEnabled());
    // listReloadRequested reran showAllRecords, so the list's dataset and count text already
    // include the new row.
    QCOMPARE(f.dm.ADOQuery15->recordCount(), 1);
    QCOMPARE(f.list.countText(), QStringLiteral("共1条记录"));
}

// Each row blanks one required field. The test sets " ", a tab or three spaces for some of them,
// so text that is only whitespace must count as missing.
void TestEntry::requiredFields_data() {
    QTest::addColumn<QString>("blank");
    QTest::addColumn<QString>("message");
    QTest::newRow("courier") << "courier"
                             << "默认快递必须输入！";
    QTest::newRow("status") << "status"
                            << "打印状态必须输入！";
    QTest::newRow("name") << "name"
                          << "收件人姓名必须输入！";
    QTest::newRow("mobile") << "mobile"
                            << "收件人手机必须输入！";
    QTest::newRow("address") << "address"
                             << "收件人地址必须输入！";
    QTest::newRow("date") << "date"
                          << "日期必须输入";
}

// The date case sets no box, so for it only the message and the empty table are checked, not the
// focus.
void TestEntry::requiredFields() {
    QFETCH(QString, blank);
    QFETCH(QString, message);
    Fixture f;
    f.entry->openForNew();
    f.fill();
    QWidget* box = nullptr;
    if (blank == "courier") {
        f.entry->courierBox()->setEditText(" ");
        box = f.entry->courierBox();
    } else if (blank == "status") {
        f.entry->statusBox()->setEditText("");
        box = f.entry->statusBox();
    } else if (blank == "name") {
        f.entry->nameEdit()->setText("\t");
        box = f.entry->nameEdit();
    } else if (blank == "mobile") {
        f.entry->mobileEdit()->clear();
        box = f.entry->mobileEdit();
    } else if (blank == "address") {
        f.entry->addressEdit()->setText("   ");
        box = f.entry->addressEdit();
    } else {
        f.entry->dateEdit()->clear();
    }
    f.entry->newButton()->click();
    QCOMPARE(f.env.platform()->texts(), QStringList{message});
    if (box)
        QCOMPARE(QApplication::focusWidget(), box);
    QCOMPARE(f.rows("select count(*) from data").rows[0].values[0].toInt(), 0);
}

void TestEntry::badNumberWritesNothing() {
    Fixture f;
    f.entry->openForNew();
    // Each bad amount is refused: an empty text, a lone dot, two dots, inf, nan, and 1e999, which
    // overflows a double. fill runs again on every pass so that only the amount is wrong.
    for (const char* bad : {"", ".", "1.2.3", "inf", "nan", "1e999"}) {
        f.fill();
        f.entry->amountEdit()->setText(QString::fromLatin1(bad));
        f.entry->newButton()->click();
        QCOMPARE(f.env.platform()->lastText(),
                 QStringLiteral("“%1”不是有效的数字。请只输入数字和小数点，例如 12.5。\n"
                                "'%1' is not a valid floating point value")
                     .arg(bad));
        QCOMPARE(f.env.platform()->messages.last().kind, test::Message::Error);
        // The panel keeps what was typed, so the seller can correct the number without retyping
        // the rest.
        QCOMPARE(f.entry->nameEdit()->text(), QStringLiteral("  张三 ")); // panel keeps its content
    }
    QCOMPARE(f.rows("select count(*) from data").rows[0].values[0].toInt(), 0);
}

// The record has a value in k and figures in [5] and [7] that the panel does not edit. Its day1
// carries a time of day.
void TestEntry::modifyKeepsBuyerMessage() {
    Fixture f;
    f.dm.ADOConnection1->exec(
        "insert into data (a,b,c,d,g,k,[5],[7],day1,[1],[2],ydh) values "
        "('李四','138','旧地址','申通快递','已打印','请尽快发货',3,9,'2024-01-02 "
        "08:00:00',1,10,'7700112233')");
    f.list.showAllRecords();
    f.entry->openForModify(true);
    QVERIFY(f.entry->isVisible());
    QVERIFY(!f.entry->newButton()->isVisible());
    QVERIFY(f.entry->modifyButton()->isEnabled());
    QCOMPARE(f.entry->nameEdit()->text(), QStringLiteral("李四"));
    QCOMPARE(f.entry->statusBox()->currentText(), QStringLiteral("已打印"));
    QCOMPARE(f.entry->dateEdit()->text(), QStringLiteral("2024-01-02"));
    QCOMPARE(f.entry->waybillEdit()->text(), QStringLiteral("7700112233"));
    f.entry->addressEdit()->setText("新地址");
    f.entry->statusBox()->setEditText("未打印");
    f.entry->modifyButton()->click();
    // After modifying, k, [5] and [7] are unchanged. day1 holds only the date, because the edit
    // showed "2024-01-02" and wrote that back.
    const auto r = f.rows("select c,g,k,[5],[7],day1,[2],ydh from data");
    QCOMPARE(r.rows.size(), size_t(1));
    QCOMPARE(r.rows[0].values[0].toString(), QStringLiteral("新地址"));
    QCOMPARE(r.rows[0].values[1].toString(), QStringLiteral("未打印"));
    QCOMPARE(r.rows[0].values[2].toString(), QStringLiteral("请尽快发货"));
    QCOMPARE(r.rows[0].values[3].toDouble(), 3.0);
    QCOMPARE(r.rows[0].values[4].toDouble(), 9.0);
    QCOMPARE(r.rows[0].values[5].toString(), QStringLiteral("2024-01-02"));
    QCOMPARE(r.rows[0].values[6].toDouble(), 10.0);
    QCOMPARE(r.rows[0].values[7].toString(), QStringLiteral("7700112233"));
    QVERIFY(!f.entry->isVisible());
    QCOMPARE(f.tips, QStringList{"修改记录成功..."});
}

// A NULL day1 opens the panel without any message and leaves the date box empty.
void TestEntry::nullDateOpensWithEmptyDate() {
    Fixture f;
    f.dm.ADOConnection1->exec(
        "insert into data (a,b,c,d,g) values ('王五','137','地址','韵达快运','未打印')");
    f.list.showAllRecords();
    f.entry->openForModify(false);
    QVERIFY(f.env.platform()->messages.isEmpty());
    QVERIFY(f.entry->dateIsEmpty());
    QCOMPARE(f.entry->nameEdit()->text(), QStringLiteral("王五"));
    QVERIFY(f.entry->modifyButton()->isEnabled());
}

// A record with an empty name never opens, whichever flag is passed. Its mobile number is not
// copied into the panel either.
void TestEntry::emptyNameCannotBeModified() {
    Fixture f;
    f.dm.ADOConnection1->exec("insert into data (a,b) values ('','137')");
    f.list.showAllRecords();
    f.entry->openForModify(true);
    QVERIFY(!f.entry->isVisible());
    f.entry->openForModify(false);
    QVERIFY(!f.entry->isVisible());
    QVERIFY(f.entry->mobileEdit()->text().isEmpty());
}

// n0…n4 get [1] = 0…4. Rows 0, 2 and 4 are selected, the later ones with the extend flag.
void TestEntry::deleteSelectedAfterConfirming() {
    Fixture f;
    for (int i = 0; i < 5; ++i)
        f.dm.ADOConnection1->exec(
            QStringLiteral("insert into data (a,[1]) values ('n%1',%1)").arg(i));
    f.list.showAllRecords();
    auto* grid = f.list.grid();
    grid->selectRow(0);
    grid->selectRow(2, true);
    grid->selectRow(4, true);
    QCOMPARE(f.list.selectedRows(), (QList<int>{0, 2, 4}));
    // Cancel (the default) removes nothing and shows no tip
    f.entry->deleteSelected();
    QCOMPARE(f.env.platform()->messages.last().caption, QStringLiteral("警告！"));
    QCOMPARE(f.env.platform()->lastText(), QStringLiteral("你真的要删除选中资料吗？"));
    QCOMPARE(f.env.platform()->messages.last().icon, MsgIcon::Warning);
    QCOMPARE(f.rows("select count(*) from data").rows[0].values[0].toInt(), 5);
    QVERIFY(f.tips.isEmpty());
    // With Ok queued, n0, n2 and n4 go. The footer sum 1 + 3 = 4 covers only what is left. The
    // count text is only refreshed by the next full reload.
    f.env.platform()->answers.enqueue(MsgButton::Ok);
    f.entry->deleteSelected();
    const auto left = f.rows("select a from data order by a");
    QCOMPARE(left.rows.size(), size_t(2));
    QCOMPARE(left.rows[0].values[0].toString(), QStringLiteral("n1"));
    QCOMPARE(left.rows[1].values[0].toString(), QStringLiteral("n3"));
    QCOMPARE(f.tips, QStringList{"删除记录成功..."});
    QCOMPARE(f.dm.ADOQuery15->recordCount(), 2);
    QCOMPARE(grid->footerSum(7), 4.0);                         // sums follow the deleted rows
    QCOMPARE(f.list.countText(), QStringLiteral("共5条记录")); // until the next 全部记录
}

// Expanding gives a height of 320 and collapsing 175. In the quantity box, letters, the minus sign
// and the space are dropped, so "1a2.-5 " becomes "12.5".
void TestEntry::keyFilterAndEnterChain() {
    Fixture f;
    f.entry->openForNew();
    f.entry->toggleExpanded();
    QCOMPARE(f.entry->height(), 320);
    QLineEdit* q = f.entry->quantityEdit();
    q->clear();
    q->setFocus();
    QTest::keyClicks(q, "1a2.-5 ");
    QCOMPARE(q->text(), QStringLiteral("12.5"));
    QTest::keyClick(q, Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.entry->amountEdit());
    f.entry->nameEdit()->setFocus();
    // The Enter chain runs name → mobile → address → date and remarks → waybill. Enter on the
    // waybill box moves focus to the new button.
    QTest::keyClick(f.entry->nameEdit(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.entry->mobileEdit());
    QTest::keyClick(f.entry->mobileEdit(), Qt::Key_Return);
    QTest::keyClick(f.entry->addressEdit(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.entry->dateEdit());
    f.entry->remarksEdit()->setFocus();
    QTest::keyClick(f.entry->remarksEdit(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.entry->waybillEdit());
    QTest::keyClick(f.entry->waybillEdit(), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), f.entry->newButton());
    f.entry->toggleExpanded();
    QCOMPARE(f.entry->height(), 175);
}

void TestEntry::bulkDeleteIsOneTransaction() {
    Fixture f;
    // Set-up in SQLite's own dialect, which the Jet layer refuses.
    f.dm.ADOConnection1->execBound(
        "WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x+1 FROM n WHERE x<1499) "
        "INSERT INTO data (a,[1]) SELECT 'n'||x, x FROM n",
        {});
    f.list.showAllRecords();
    auto* grid = f.list.grid();
    // two rows of every three: 1,000 of the 1,500
    QItemSelection selection;
    // Selects every row with r % 3 of 0 or 1, which is 1,000 rows. Row 700 is among them (700 % 3
    // = 1).
    for (int r = 0; r < 1500; ++r)
        if (r % 3 != 2)
            selection.select(grid->model()->index(r, 0), grid->model()->index(r, 0));
    grid->view()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                          QItemSelectionModel::Rows);
    QCOMPARE(f.list.selectedRows().size(), 1000);
    auto count = [&] { return f.rows("select count(*) from data").rows[0].values[0].toInt(); };

    // a row the database refuses to delete: none goes
    f.dm.ADOConnection1->execBound("CREATE TRIGGER keep BEFORE DELETE ON data WHEN old.a='n700' "
                                   "BEGIN SELECT RAISE(ABORT,'refused'); END",
                                   {});
    // The trigger aborts only n700. An error is shown and all 1,500 rows survive, which shows the
    // whole delete runs as one transaction.
    f.env.platform()->answers.enqueue(MsgButton::Ok);
    f.entry->deleteSelected();
    QCOMPARE(f.env.platform()->messages.last().kind, test::Message::Error);
    QCOMPARE(count(), 1500);
    QCOMPARE(f.dm.ADOQuery15->recordCount(), 1500);
    QVERIFY(f.tips.isEmpty());

    f.dm.ADOConnection1->execBound("DROP TRIGGER keep", {});
    // A successful bulk delete resets the model once and emits no per-row removal.
    QSignalSpy resets(grid->model(), &QAbstractItemModel::modelReset);
    QSignalSpy removals(grid->model(), &QAbstractItemModel::rowsRemoved);
    f.env.platform()->answers.enqueue(MsgButton::Ok);
    f.entry->deleteSelected();
    QCOMPARE(resets.size(), 1);
    QCOMPARE(removals.size(), 0);
    QCOMPARE(count(), 500);
    const auto left = f.rows("select count(*) from data where [1] mod 3 = 2");
    QCOMPARE(left.rows[0].values[0].toInt(), 500); // exactly the unselected rows
    QCOMPARE(f.dm.ADOQuery15->recordCount(), 500);
    QCOMPARE(grid->model()->rowCount(), 500);
    // sum of 2, 5, ..., 1499
    QCOMPARE(grid->footerSum(7), 500.0 * (2 + 1499) / 2);
    QCOMPARE(f.tips, QStringList{"删除记录成功..."});
    // Row 0 was the first deleted. The cursor lands on n2, which is now at index 0.
    QCOMPARE(f.dm.ADOQuery15->recNo(), 0); // the row after the first deleted
}

void TestEntry::deleteQuestionShowsTheWarningIcon() {
    // the real platform's box, as the seller sees it
    test::TestEnv env;
    QMessageBox::Icon shown = QMessageBox::NoIcon;
    // The zero-delay timer fires once the modal box's event loop runs. It reads the icon and
    // clicks Cancel so question returns.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        shown = box->icon();
        box->button(QMessageBox::Cancel)->click();
    });
    Platform real;
    QCOMPARE(real.question(nullptr, QStringLiteral("你真的要删除选中资料吗？"),
                           QStringLiteral("警告！"), MsgButtons::OkCancel, MsgButton::Cancel,
                           MsgIcon::Warning),
             MsgButton::Cancel);
    QCOMPARE(shown, QMessageBox::Warning);
}

void TestEntry::senderProfileSaves() {
    Fixture f;
    // empty post: empty fields, the first save inserts the row
    f.sender->loadSenderProfile();
    QVERIFY(f.sender->nameEdit()->text().isEmpty());
    f.sender->courierBox()->setEditText("申通快递");
    f.sender->nameEdit()->setText(" 卖家 ");
    f.sender->saveSenderProfile();
    // The mobile number is required. The refusal moves focus to the mobile box and writes nothing.
    QCOMPARE(f.env.platform()->texts(), QStringList{"寄件人手机必须输入！"});
    QCOMPARE(QApplication::focusWidget(), f.sender->mobileEdit());
    f.sender->mobileEdit()->setText("13000000000");
    f.sender->addressEdit()->setText("上海市 浦东新区");
    f.sender->show();
    f.sender->saveSenderProfile();
    QVERIFY(!f.sender->isVisible());
    QCOMPARE(f.tips, QStringList{"寄件人设置成功.."});
    auto r = f.rows("select a,b,c,d from post");
    QCOMPARE(r.rows.size(), size_t(1));
    QCOMPARE(r.rows[0].values[0].toString(), QStringLiteral("卖家"));
    // several rows: only the first changes
    f.dm.ADOConnection1->exec("insert into post values ('第二','2','2','2')");
    f.dm.ADOTable6->open();
    f.sender->nameEdit()->setText("新卖家");
    f.sender->saveSenderProfile();
    r = f.rows("select a from post order by rowid");
    QCOMPARE(r.rows.size(), size_t(2));
    QCOMPARE(r.rows[0].values[0].toString(), QStringLiteral("新卖家"));
    QCOMPARE(r.rows[1].values[0].toString(), QStringLiteral("第二"));
}

void TestEntry::senderUnsavedEditsReachNewRecords() {
    Fixture f;
    f.dm.ADOConnection1->exec("insert into post values ('卖家','130','地址','圆通速递')");
    f.sender->loadSenderProfile();
    QCOMPARE(f.sender->defaultCourier(), QStringLiteral("圆通速递"));
    // A courier edited but not saved, with the panel then closed, is still what defaultCourier
    // returns for the next new record. loadSenderProfile brings the stored value back.
    f.sender->courierBox()->setEditText("中通速递");
    emit f.sender->closeClicked();
    f.entry->openForNew();
    QCOMPARE(f.entry->courierBox()->currentText(), QStringLiteral("中通速递"));
    f.sender->loadSenderProfile(); // "寄件人" brings the stored one back
    QCOMPARE(f.sender->defaultCourier(), QStringLiteral("圆通速递"));
}

void TestEntry::senderHintsAtCutTexts() {
    Fixture f;
    QLabel* hint = f.sender->cutHint();
    f.sender->show();
    f.sender->nameEdit()->setText("张三丰");
    f.sender->addressEdit()->setText("上海市 浦东新区");
    QVERIFY(hint->text().isEmpty());
    // The waybill's name box holds three characters of one line.
    test::typeText(f.sender->nameEdit(), "李");
    QCOMPARE(hint->text(), QStringLiteral("寄件人姓名超出格子，将被截断"));
    QVERIFY(hint->isVisible());
    // Sixty copies of one CJK character overflow the address area. When both texts overflow, both
    // fields are named in a single hint.
    f.sender->addressEdit()->setText(QString(60, QChar(0x5740)));
    QCOMPARE(hint->text(), QStringLiteral("寄件人姓名、寄件地址超出格子，将被截断"));
    f.sender->nameEdit()->setText("王五");
    QCOMPARE(hint->text(), QStringLiteral("寄件地址超出格子，将被截断"));
    // The hint follows every text change and empties once neither text overflows.
    f.sender->addressEdit()->clear();
    QVERIFY(hint->text().isEmpty());
}

QTEST_MAIN(TestEntry)
#include "tst_entry.moc"
