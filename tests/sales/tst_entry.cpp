// The sales entry panel: goods values from the list's current record, the
// live recomputations, the checks before anything is written, what a saved
// sale stores in `data` and `data1`, the one transaction, and the hooks.
#include "platform/SettingsStore.h"
#include "sales/GoodsFixture.h"
#include "sales/SaleMath.h"
#include "sales/StockSettings.h"
#include "sales/UpDownButtons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace tolvi;
using test::SalesFixture;

namespace {

// Opens the panel on the first goods row and fills a sale.
void fillSale(SalesFixture& f, const QString& price, const QString& quantity) {
    // The panel takes its goods values from the list's current record, so the query is moved to
    // the first row before opening.
    f.dm->ADOQuery15->first();
    QVERIFY(f.panel->openForGoodsRecord());
    f.panel->priceEdit()->setText(price);
    f.panel->quantityEdit()->setText(quantity);
    f.panel->customerNumberEdit()->setText(QStringLiteral("2024591"));
    // The customer name and address carry padding blanks. data1 stores them trimmed, while the
    // slip receives the name as typed.
    f.panel->customerBox()->setEditText(QStringLiteral(" 张三 "));
    f.panel->addressEdit()->setText(QStringLiteral("杭州市 "));
    f.panel->contactEdit()->setText(QStringLiteral("13800000000"));
    f.panel->remarkEdit()->setText(QStringLiteral("送货上门"));
    // A fixed date, so the stored day1 is 2024-05-09 whatever today is.
    f.panel->setSaleDate(QDate(2024, 5, 9));
}

QVariantList goodsRow(SalesFixture& f) {
    // Reads the figures of data's first row, which is the only goods row in the fixtures that use
    // this.
    const db::ResultSet r = f.rows(QStringLiteral("select [5],[6],[7],[8] from data"));
    return r.rows.front().values;
}

} // namespace

class TestEntry : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void goodsValuesComeFromTheCurrentRecord();
    void purchaseUnitPrice_data();
    void purchaseUnitPrice();
    void savedSaleWritesBothTablesAndFeedsTheWindows();
    void quantityAgainstStock_data();
    void quantityAgainstStock();
    void discountSetsThePrice_data();
    void discountSetsThePrice();
    void amountFollowsPriceAndQuantity();
    void negativeProfitIsStored();
    void badInputWritesNothing_data();
    void badInputWritesNothing();
    void failingAppendLeavesTheGoodsRecord();
    void confirmSaleSavesWithoutTheSlip();
    void customerNumbers();
    void keysAndEnterChain();
    void closeAndRights();
    void stockSettings();
};

void TestEntry::goodsValuesComeFromTheCurrentRecord() {
    // The second row leaves the suggested price and the sold figures NULL, so the test can check
    // how the panel shows missing values.
    SalesFixture f({test::apples(),
                    {QStringLiteral("香蕉"),
                     QStringLiteral("进口"),
                     QStringLiteral("B7"),
                     QStringLiteral("水果"),
                     4.0,
                     10.0,
                     {},
                     {},
                     {},
                     3.0,
                     7.5,
                     QStringLiteral("2024-04-02 10:11:12")}});
    // Index 1 is the second record, so none of the values can come from apples().
    f.dm->ADOQuery15->moveTo(1);
    QVERIFY(f.panel->openForGoodsRecord());
    QVERIFY(f.panel->isVisible() || !f.panel->isHidden());
    QCOMPARE(f.panel->nameLabel()->text(), QStringLiteral("香蕉"));
    QCOMPARE(f.panel->specLabel()->text(), QStringLiteral("进口"));
    QCOMPARE(f.panel->codeLabel()->text(), QStringLiteral("B7"));
    QCOMPARE(f.panel->categoryLabel()->text(), QStringLiteral("水果"));
    // NULL suggested price and sold counts: no price, counts 0.
    QCOMPARE(f.panel->suggestedPriceLabel()->text(), QString());
    QCOMPARE(f.panel->stockEdit()->text(), QStringLiteral("3"));
    // Purchase amount over purchase quantity: 10/4 = 2.5.
    QCOMPARE(f.panel->goods().purchasePrice, QStringLiteral("2.5"));
    QCOMPARE(f.panel->goods().quantitySold, QStringLiteral("0"));
    QCOMPARE(f.panel->goods().salesAmount, QStringLiteral("0"));
    // The in-stock date keeps its time part.
    QCOMPARE(f.panel->goods().inStockDate, QStringLiteral("2024-04-02 10:11:12"));
    // The panel remembers the rowid of the record it opened on, and the booking later targets that
    // row.
    QCOMPARE(f.panel->bookedRowid(), f.dm->ADOQuery15->rowid(1));

    // With the list closed there is no current record: opening fails and shows one message.
    f.dm->ADOQuery15->close();
    QVERIFY(!f.panel->openForGoodsRecord());
    QCOMPARE(f.env.platform()->messages.size(), 1);
}

void TestEntry::purchaseUnitPrice_data() {
    QTest::addColumn<double>("purchaseQty");
    QTest::addColumn<double>("purchaseAmount");
    QTest::addColumn<double>("stockQty");
    QTest::addColumn<double>("stockAmount");
    QTest::addColumn<double>("price");
    // The rows trace the fallbacks. With purchases, 50/10 = 5. With no purchase, the stock gives
    // 12/4 = 3. With nothing known, the result is 0 instead of a division by zero.
    QTest::newRow("purchase amount over quantity") << 10.0 << 50.0 << 8.0 << 48.0 << 5.0;
    QTest::newRow("no purchase: stock amount over stock") << 0.0 << 0.0 << 4.0 << 12.0 << 3.0;
    QTest::newRow("nothing known") << 0.0 << 0.0 << 0.0 << 0.0 << 0.0;
}

void TestEntry::purchaseUnitPrice() {
    QFETCH(double, purchaseQty);
    QFETCH(double, purchaseAmount);
    QFETCH(double, stockQty);
    QFETCH(double, stockAmount);
    QFETCH(double, price);
    QCOMPARE(tolvi::purchaseUnitPrice(purchaseQty, purchaseAmount, stockQty, stockAmount), price);
}

void TestEntry::savedSaleWritesBothTablesAndFeedsTheWindows() {
    SalesFixture f;
    fillSale(f, QStringLiteral("12"), QStringLiteral("3"));
    // The click runs the full save path, including the slip hooks.
    f.panel->saveButton()->click();
    // Success shows no message box; the confirmation arrives through successTip.
    QCOMPARE(f.env.platform()->texts(), QStringList());

    // Goods record: sold 2+3, amount 16+36, stock 8-3, stock amount 5*5.
    QCOMPARE(goodsRow(f), (QVariantList{5.0, 52.0, 5.0, 25.0}));

    const db::ResultSet r = f.rows(
        QStringLiteral("select a,b,c,d,z,[1],[2],[3],[4],a5,[6],day1,day2,e,f,g,h,i,j from data1"));
    QCOMPARE(r.rows.size(), size_t(1));
    // Profit 21 = 36 - 3*5 at purchase price 5. Debt is 0 because fillSale leaves the default.
    // Name, customer and address are trimmed.
    const QVariantList expected{QStringLiteral("苹果"),
                                QStringLiteral("红富士"),
                                QStringLiteral("A001"),
                                QStringLiteral("水果"),
                                QStringLiteral("2024591"),
                                5.0,
                                12.0,
                                3.0,
                                36.0,
                                21.0,
                                0.0,
                                QStringLiteral("2024-05-09"),
                                QStringLiteral("2024-03-01"),
                                QStringLiteral("pg"),
                                QStringLiteral("hfs"),
                                QStringLiteral("张三"),
                                QStringLiteral("杭州市"),
                                QStringLiteral("13800000000"),
                                QStringLiteral("送货上门")};
    QCOMPARE(r.rows.front().values, expected);

    QVERIFY(f.panel->isHidden());
    QCOMPARE(f.tip, QStringLiteral("销售数据保存成功..."));
    // The list reloads first, so the window shows the new figures before the tip, slip line,
    // customer, summary and month hooks fire.
    QCOMPARE(f.calls, (QStringList{QStringLiteral("showAllRecords"), QStringLiteral("tip"),
                                   QStringLiteral("slip"), QStringLiteral("customer"),
                                   QStringLiteral("summary"), QStringLiteral("month")}));
    QCOMPARE(f.slip.size(), 1);
    const SlipItem& item = f.slip.front();
    // The slip amount gets two decimals, while quantity and unit price keep the text as typed.
    QCOMPARE(
        (QStringList{item.name, item.model, item.code, item.quantity, item.unitPrice, item.amount}),
        (QStringList{QStringLiteral("苹果"), QStringLiteral("红富士"), QStringLiteral("A001"),
                     QStringLiteral("3"), QStringLiteral("12"), QStringLiteral("36.00")}));
    // The slip gets the customer name with its blanks, unlike data1.
    QCOMPARE(f.slipCustomer, QStringLiteral(" 张三 "));
    QCOMPARE(f.slipNumber, QStringLiteral("2024591"));

    // Cleared for the next sale; the customer names were refilled from data1.
    QCOMPARE(f.panel->quantityEdit()->text(), QStringLiteral("1"));
    QCOMPARE(f.panel->debtEdit()->text(), QStringLiteral("0"));
    QCOMPARE(f.panel->priceEdit()->text(), QString());
    QCOMPARE(f.panel->addressEdit()->text(), QString());
    QCOMPARE(f.panel->contactEdit()->text(), QString());
    QCOMPARE(f.panel->remarkEdit()->text(), QString());
    QCOMPARE(f.panel->discountEdit()->text(), QStringLiteral("100"));
    // The customer number carries over to the next sale.
    QCOMPARE(f.panel->customerNumberEdit()->text(), QStringLiteral("2024591"));
    QVERIFY(f.panel->customerBox()->findText(QStringLiteral("张三")) >= 0);
}

void TestEntry::quantityAgainstStock_data() {
    QTest::addColumn<QString>("quantity");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("quantityAfter");
    QTest::addColumn<QVariantList>("goods"); // [5],[6],[7],[8] afterwards
    const QVariantList untouched{2.0, 16.0, 8.0, 40.0};
    // apples() has 8 in stock. A quantity of 0 is refused. A quantity of 9 is refused and the box
    // is set down to the stock of 8. Exactly 8 sells out: sold 2+8, amount 16+80, stock 0, and the
    // quantity resets to 1.
    QTest::newRow("zero") << "0"
                          << "销售数量不能为0"
                          << "0" << untouched;
    QTest::newRow("above stock") << "9"
                                 << "库存不足"
                                 << "8" << untouched;
    QTest::newRow("equal to stock")
        << "8" << QString() << "1" << QVariantList{10.0, 96.0, 0.0, 0.0};
}

void TestEntry::quantityAgainstStock() {
    QFETCH(QString, quantity);
    QFETCH(QString, message);
    QFETCH(QString, quantityAfter);
    QFETCH(QVariantList, goods);
    SalesFixture f;
    fillSale(f, QStringLiteral("10"), quantity);
    if (message.isEmpty()) {
        // computeSale runs ahead of saving to expose the derived stock, which has two decimals.
        QVERIFY(f.panel->computeSale());
        QCOMPARE(f.panel->newStockQuantity(), QStringLiteral("0.00"));
    }
    f.panel->saveSale();
    QCOMPARE(f.env.platform()->texts(), message.isEmpty() ? QStringList() : QStringList{message});
    QCOMPARE(f.panel->quantityEdit()->text(), quantityAfter);
    QCOMPARE(goodsRow(f), goods);
    QCOMPARE(f.salesCount(), message.isEmpty() ? 1 : 0);
    // The panel hides only after a successful save.
    QCOMPARE(f.panel->isHidden(), message.isEmpty());
}

void TestEntry::discountSetsThePrice_data() {
    QTest::addColumn<QString>("discount");
    QTest::addColumn<QString>("price");
    // apples() suggests 8: a discount of 100 gives 8, 95 gives 8*0.95 = 7.6, and an empty discount
    // keeps the typed 9.
    QTest::newRow("100 gives the suggested price") << "100"
                                                   << "8";
    QTest::newRow("95 percent") << "95"
                                << "7.6";
    QTest::newRow("empty leaves the price") << ""
                                            << "9";
}

void TestEntry::discountSetsThePrice() {
    QFETCH(QString, discount);
    QFETCH(QString, price);
    SalesFixture f;
    fillSale(f, QString(), QStringLiteral("2"));
    f.panel->discountEdit()->clear(); // an empty discount changes nothing
    f.panel->priceEdit()->setText(QStringLiteral("9"));
    // Setting the discount rewrites the price, and the new price recomputes the amount at quantity
    // 2.
    f.panel->discountEdit()->setText(discount);
    QCOMPARE(f.panel->priceEdit()->text(), price);
    // generalNumber formats the expected amount the same way the panel does.
    QCOMPARE(f.panel->amountEdit()->text(), generalNumber(price.toDouble() * 2));
}

void TestEntry::amountFollowsPriceAndQuantity() {
    SalesFixture f;
    fillSale(f, QStringLiteral("2.5"), QStringLiteral("4"));
    // 2.5*4 = 10.
    QCOMPARE(f.panel->amountEdit()->text(), QStringLiteral("10"));
    f.panel->quantityEdit()->clear();
    // Clearing the quantity keeps the old amount. computeSale still returns true but computes no
    // profit.
    QCOMPARE(f.panel->amountEdit()->text(), QStringLiteral("10"));
    QVERIFY(f.panel->computeSale());
    QCOMPARE(f.panel->profit(), QString()); // computeSale did nothing
    f.panel->quantityEdit()->setText(QStringLiteral("3"));
    // 2.5*3 = 7.5.
    QCOMPARE(f.panel->amountEdit()->text(), QStringLiteral("7.5"));

    // The up-down steps: 5 for the discount (at most 100), 1 for the quantity.
    f.panel->discountEdit()->setText(QStringLiteral("95"));
    f.panel->discountUpDown()->upButton()->click();
    // 95+5 = 100, and a further step stays at the cap of 100.
    QCOMPARE(f.panel->discountEdit()->text(), QStringLiteral("100"));
    f.panel->discountUpDown()->upButton()->click();
    QCOMPARE(f.panel->discountEdit()->text(), QStringLiteral("100"));
    f.panel->discountUpDown()->downButton()->click();
    QCOMPARE(f.panel->discountEdit()->text(), QStringLiteral("95"));
    // Stepping down to 95 reapplies the discount: 8*0.95 = 7.6.
    QCOMPARE(f.panel->priceEdit()->text(), QStringLiteral("7.6"));
    f.panel->quantityUpDown()->upButton()->click();
    // The quantity steps by 1, from 3 to 4.
    QCOMPARE(f.panel->quantityEdit()->text(), QStringLiteral("4"));
}

void TestEntry::negativeProfitIsStored() {
    SalesFixture f;
    // Selling 2 at 4.2 against purchase price 5 gives amount 8.4 and profit 8.4-10 = -1.6. The
    // loss is saved, not refused.
    fillSale(f, QStringLiteral("4.2"), QStringLiteral("2"));
    f.panel->saveSale();
    QCOMPARE(f.panel->profit(), QStringLiteral("-1.60"));
    QCOMPARE(f.one(QStringLiteral("select a5 from data1")).toDouble(), -1.6);
    QCOMPARE(f.one(QStringLiteral("select [4] from data1")).toDouble(), 8.4);
}

void TestEntry::badInputWritesNothing_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty price") << "price"
                                 << ""
                                 << "实际销售价必须输入！";
    // Each row breaks one input after a valid fill. The message names the field and, for an
    // unparsable value, repeats it. A single blank counts as empty.
    QTest::newRow("empty quantity") << "quantity"
                                    << ""
                                    << "销售数量必须输入！";
    QTest::newRow("empty debt") << "debt"
                                << " "
                                << "欠款金额必须输入！";
    QTest::newRow("debt no number") << "debt"
                                    << "abc"
                                    << "欠款金额不是有效的数字：abc";
    QTest::newRow("price no number") << "price"
                                     << "1.2.3"
                                     << "实际销售价不是有效的数字：1.2.3";
    QTest::newRow("quantity no number") << "quantity"
                                        << "."
                                        << "销售数量不是有效的数字：.";
    QTest::newRow("empty date") << "date"
                                << ""
                                << "销售日期必须输入";
    QTest::newRow("impossible date") << "date"
                                     << "2024-13-40"
                                     << "销售日期不是有效的日期：2024-13-40";
}

void TestEntry::badInputWritesNothing() {
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    SalesFixture f;
    fillSale(f, QStringLiteral("10"), QStringLiteral("2"));
    QLineEdit* box = field == QLatin1String("price")      ? f.panel->priceEdit()
                     : field == QLatin1String("quantity") ? f.panel->quantityEdit()
                     : field == QLatin1String("debt")     ? f.panel->debtEdit()
                                                          : f.panel->saleDateEdit();
    box->setText(value);
    f.panel->saveSale();
    QCOMPARE(f.env.platform()->texts(), QStringList{message});
    QCOMPARE(goodsRow(f), (QVariantList{2.0, 16.0, 8.0, 40.0}));
    QCOMPARE(f.salesCount(), 0);
    QVERIFY(!f.panel->isHidden());
    // No hook fires, so neither the list nor the slip sees the refused sale.
    QVERIFY(f.calls.isEmpty());
}

void TestEntry::failingAppendLeavesTheGoodsRecord() {
    SalesFixture f;
    // The trigger refuses every insert into data1, so the sales append fails after the goods
    // update has been attempted.
    f.dm->ADOConnection1->execBound(
        QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON data1 BEGIN SELECT "
                       "RAISE(ABORT, 'disk full'); END"),
        {});
    fillSale(f, QStringLiteral("12"), QStringLiteral("3"));
    f.panel->saveButton()->click(); // the error ends the command in the error box
    QCOMPARE(f.env.platform()->messages.size(), 1);
    QCOMPARE(f.env.platform()->messages.front().kind, test::Message::Error);
    // The error box carries the database's own message text.
    QVERIFY(f.env.platform()->lastText().contains(QStringLiteral("disk full")));
    // The goods update is undone with the failed insert; the figures are those of apples().
    QCOMPARE(goodsRow(f), (QVariantList{2.0, 16.0, 8.0, 40.0}));
    QCOMPARE(f.salesCount(), 0);
    // The list in memory shows what is stored; the panel stays for another try.
    QCOMPARE(f.dm->ADOQuery15->fieldByName(QStringLiteral("7")).asFloat(), 8.0);
    QVERIFY(!f.panel->isHidden());
    QVERIFY(!f.calls.contains(QStringLiteral("tip")));

    f.dm->ADOConnection1->execBound(QStringLiteral("DROP TRIGGER refuse"), {});
    // After the trigger is dropped, a retry saves the whole sale exactly once.
    f.panel->saveSale();
    QCOMPARE(goodsRow(f), (QVariantList{5.0, 52.0, 5.0, 25.0}));
    QCOMPARE(f.salesCount(), 1);
}

void TestEntry::confirmSaleSavesWithoutTheSlip() {
    SalesFixture f;
    fillSale(f, QStringLiteral("12"), QStringLiteral("3"));
    f.panel->button(QStringLiteral("销售确认"))->click();
    // The confirm button saves the same sale but reports in a message box, emits only the list
    // reload and sends nothing to the slip.
    QCOMPARE(f.env.platform()->texts(), QStringList{QStringLiteral("销售数据成功！")});
    QCOMPARE(goodsRow(f), (QVariantList{5.0, 52.0, 5.0, 25.0}));
    QCOMPARE(f.salesCount(), 1);
    QVERIFY(f.panel->isHidden());
    QCOMPARE(f.calls, QStringList{QStringLiteral("showAllRecords")});
    QCOMPARE(f.panel->priceEdit()->text(), QString());
}

void TestEntry::customerNumbers() {
    // Year, month and day without padding, then the counter padded to three digits: 2024, 5, 9
    // with counter 1 gives 202459001. A counter of 1234 is kept whole.
    QCOMPARE(customerNumberFor(QDate(2024, 5, 9), 1), QStringLiteral("202459001"));
    QCOMPARE(customerNumberFor(QDate(2024, 12, 25), 1234), QStringLiteral("202412251234"));
    // Month and day are not padded: 11 January and 1 November share a prefix.
    QCOMPARE(customerNumberFor(QDate(2024, 1, 11), 2), customerNumberFor(QDate(2024, 11, 1), 2));

    SalesFixture f;
    const QDate today = QDate::currentDate();
    const QString prefix = QString::number(today.year()) + QString::number(today.month()) +
                           QString::number(today.day());
    // The button starts today's sequence at counter 1.
    f.panel->button(QStringLiteral("客户编号"))->click();
    QCOMPARE(f.panel->customerNumberEdit()->text(), prefix + QStringLiteral("001"));
    // Each plus click raises the counter: 1, then 2, then 3.
    f.panel->plusButton()->click();
    f.panel->plusButton()->click();
    QCOMPARE(f.panel->customerCounter(), 3);
    QCOMPARE(f.panel->customerNumberEdit()->text(), prefix + QStringLiteral("003"));
    // The latest number is also written to the settings under ordernumber.
    QCOMPARE(SettingsStore::read(kKeyKdd, QStringLiteral("ordernumber")), prefix + "003");

    // A new panel reads the saved number back but starts its own counter at 1.
    SalesPanel restarted(f.dm.get());
    restarted.loadCustomerNumber();
    QCOMPARE(restarted.customerNumberEdit()->text(), prefix + QStringLiteral("003"));
    QCOMPARE(restarted.customerCounter(), 1);
}

void TestEntry::keysAndEnterChain() {
    SalesFixture f;
    // A shown, active host window is needed for focus and key events to reach the panel.
    QWidget host;
    f.panel->setParent(&host);
    host.resize(700, 320);
    host.show();
    f.dm->ADOQuery15->first();
    QVERIFY(f.panel->openForGoodsRecord());
    QVERIFY(QTest::qWaitForWindowActive(&host));

    f.panel->priceEdit()->setFocus();
    QTest::keyClicks(f.panel->priceEdit(), QStringLiteral("1a2-.5x"));
    // Letters and the minus sign are dropped as they are typed; only the digits and the dot
    // remain.
    QCOMPARE(f.panel->priceEdit()->text(), QStringLiteral("12.5"));

    const QList<QWidget*> chain{f.panel->priceEdit(), f.panel->discountEdit(),
                                f.panel->quantityEdit(), f.panel->debtEdit()};
    // Return moves the focus along price, discount, quantity and debt.
    for (int i = 0; i + 1 < chain.size(); ++i) {
        chain[i]->setFocus();
        QTest::keyClick(chain[i], Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), chain[i + 1]);
    }
    const QList<QWidget*> customer{
        f.panel->saleDateEdit(), f.panel->customerNumberEdit(), f.panel->customerBox()->lineEdit(),
        f.panel->addressEdit(),  f.panel->contactEdit(),        f.panel->remarkEdit()};
    // Keys go where the focus really is: the name's combo holds it, not its
    // line edit.
    const auto holder = [&f](QWidget* w) {
        return w == f.panel->customerBox()->lineEdit() ? f.panel->customerBox() : w;
    };
    for (int i = 0; i + 1 < customer.size(); ++i) {
        customer[i]->setFocus();
        QCOMPARE(QApplication::focusWidget(), holder(customer[i]));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY2(QApplication::focusWidget() == holder(customer[i + 1]),
                 qPrintable(QString::number(i)));
    }
    // Up and Down step the quantity in its box.
    f.panel->quantityEdit()->setFocus();
    // Up adds 1 to the quantity, from 1 to 2.
    QTest::keyClick(f.panel->quantityEdit(), Qt::Key_Up);
    QCOMPARE(f.panel->quantityEdit()->text(), QStringLiteral("2"));

    // Every input is found by its caption.
    for (QWidget* w : chain + customer)
        QVERIFY(!w->accessibleName().isEmpty());
    QCOMPARE(f.panel->priceEdit()->accessibleName(), QStringLiteral("实际销售价："));
    QCOMPARE(f.panel->priceEdit()->toolTip(), QStringLiteral("利用回车Enter键和Tab键进行切换"));
    // Detaches the panel before host is destroyed, because the fixture's unique_ptr also deletes
    // the panel.
    f.panel->setParent(nullptr);
}

void TestEntry::closeAndRights() {
    SalesFixture f;
    fillSale(f, QStringLiteral("12"), QStringLiteral("3"));
    f.panel->debtEdit()->setText(QStringLiteral("5"));
    QTest::mouseClick(f.panel->closePictureLabel(), Qt::LeftButton); // closeSalePanel
    // Closing hides the panel, clears the price, resets the debt to 0 and emits only
    // recordModifyDisabled.
    QVERIFY(f.panel->isHidden());
    QCOMPARE(f.panel->priceEdit()->text(), QString());
    QCOMPARE(f.panel->debtEdit()->text(), QStringLiteral("0"));
    QCOMPARE(f.calls, QStringList{QStringLiteral("disableModify")});

    QVERIFY(!f.panel->saleDateIsEmpty());
    // Read-only also disables the date picker button, so the date cannot be changed either way.
    f.panel->setSaleDateReadOnly(true);
    QVERIFY(f.panel->saleDateEdit()->isReadOnly());
    QVERIFY(!f.panel->datePickerButton()->isEnabled());
    f.panel->setSaleDateReadOnly(false);
    QVERIFY(!f.panel->saleDateEdit()->isReadOnly());
    f.panel->saleDateEdit()->clear();
    QVERIFY(f.panel->saleDateIsEmpty());
}

void TestEntry::stockSettings() {
    test::TestEnv env;
    QWidget host;
    StockSettings s(&host);
    QStringList statements;
    int reloads = 0;
    // The hooks record each list query and condition the settings ask for, and count the reloads.
    s.setListBaseQuery = [&](const QString& sql, const QString& cond) {
        statements << sql << cond;
    };
    s.showAllRecords = [&] { ++reloads; };
    // The alarm threshold starts at 5, and each edit is saved at once under number.
    QCOMPARE(s.alarmEdit()->text(), QStringLiteral("5"));
    s.alarmEdit()->setText(QStringLiteral("12"));
    QCOMPARE(SettingsStore::read(kKeyKdd, QStringLiteral("number")), QStringLiteral("12"));
    s.alarmEdit()->clear();
    // An emptied alarm box is set back to 0, and 0 is saved.
    QCOMPARE(s.alarmEdit()->text(), QStringLiteral("0"));
    QCOMPARE(SettingsStore::read(kKeyKdd, QStringLiteral("number")), QStringLiteral("0"));

    // Checking the box sets a list query that leaves out rows whose stock [7] is zero and saves n0
    // as no. Unchecking lists all rows ordered by day1, with the condition on [2], and saves yes.
    s.zeroStockBox()->setChecked(true);
    QCOMPARE(SettingsStore::read(kKeyKdd, QStringLiteral("n0")), QStringLiteral("no"));
    s.zeroStockBox()->setChecked(false);
    QCOMPARE(SettingsStore::read(kKeyKdd, QStringLiteral("n0")), QStringLiteral("yes"));
    QCOMPARE(statements,
             (QStringList{QStringLiteral("select * from data where [7]<>0 order by day1"),
                          QStringLiteral("where [7]<>0"),
                          QStringLiteral("select * from data order by day1"),
                          QStringLiteral("where [2]>0")}));
    // One reload for each change of the box.
    QCOMPARE(reloads, 2);

    SettingsStore::write(kKeyKdd, QStringLiteral("number"), QStringLiteral("7"));
    StockSettings again(&host);
    // restore reads the saved threshold, 7, into a new settings panel.
    again.restore();
    QCOMPARE(again.alarmEdit()->text(), QStringLiteral("7"));
}

QTEST_MAIN(TestEntry)
#include "tst_entry.moc"
