// A shop's day in the assembled program: a record the program created cannot
// be sold until stock is booked on it through "商品入库..."; then the sales
// panel sells it, and the receipt and the slip carry the shop's own name.
#include "app/MainForm.h"
#include "app/ProgramFixture.h"
#include "sales/Form1.h"
#include "sales/PosSlipPanel.h"
#include "sales/SalesPanel.h"
#include "sales/StockInDialog.h"
#include "sales/Txstj.h"
#include "shipments/ShipmentList.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace tolvi;

namespace {

// Answers the modal stock-in dialog once it is up.
void answerStockIn(const QString& quantity, const QString& price, const QString& suggested) {
    QTimer::singleShot(0, [=] {
        auto* d = qobject_cast<StockInDialog*>(QApplication::activeModalWidget());
        QVERIFY(d);
        d->quantityEdit()->setText(quantity);
        d->unitPriceEdit()->setText(price);
        d->suggestedEdit()->setText(suggested);
        d->okButton()->click();
    });
}

QAction* salesMenuEntry(test::Program& p, const QString& caption) {
    for (QAction* a : p.main->action(QStringLiteral("销售管理"))->menu()->actions())
        if (a->text() == caption)
            return a;
    return nullptr;
}

} // namespace

class TestStockInProgram : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { initialiseApplication(*qApp); }
    void stockInThenSale();
    void saleOutlivesTheSalesWindows();
};

void TestStockInProgram::stockInThenSale() {
    test::Program p;
    // As the entry panel saves a shipment: no goods figures.
    p.dm->ADOConnection1->exec("insert into data (a,b,c,d,g,day1) values "
                               "('围巾','羊毛','W1','申通快递','未打印','2024-05-01')");
    p.dm->ADOConnection1->exec("insert into data (a,b,c,d,g) values ('别的','x','y','z','未打印')");
    QVERIFY(p.login(kSuperAdministrator, kInitialPassword));
    db::Dataset* list = p.dm->ADOQuery15;
    list->first();
    auto* panel = p.main->findChild<SalesPanel*>();
    QVERIFY(panel);
    QAction* sell = p.main->findChild<QAction*>(QStringLiteral("popupSell"));
    QAction* stockIn = p.main->findChild<QAction*>(QStringLiteral("popupStockIn"));
    QVERIFY(sell && stockIn);
    QVERIFY(p.main->listMenu()->actions().contains(stockIn));
    QVERIFY(salesMenuEntry(p, QStringLiteral("商品入库...")));

    // Without stock the sale is refused.
    sell->trigger();
    QVERIFY(panel->isVisible());
    panel->priceEdit()->setText(QStringLiteral("30"));
    panel->saveButton()->click();
    QCOMPARE(p.env.platform()->texts(), QStringList{QStringLiteral("库存不足")});
    p.env.platform()->clear();

    // Stock received while the panel is open: the panel sees it at once.
    answerStockIn(QStringLiteral("5"), QStringLiteral("12.5"), QStringLiteral("30"));
    salesMenuEntry(p, QStringLiteral("商品入库..."))->trigger();
    QCOMPARE(p.env.platform()->texts(), QStringList());
    const auto goods = p.rows("select [2],[3],[4],[7],[8] from data where a='围巾'");
    QCOMPARE(goods.rows.front().values, (QVariantList{5.0, 62.5, 30.0, 5.0, 62.5}));
    QCOMPARE(list->fieldByName(QStringLiteral("a")).asString(), QStringLiteral("围巾"));
    QCOMPARE(panel->stockEdit()->text(), QStringLiteral("5"));
    QCOMPARE(p.main->successTip()->text(), QStringLiteral("商品入库成功..."));

    // The sale through the panel now goes through.
    panel->quantityEdit()->setText(QStringLiteral("2"));
    panel->priceEdit()->setText(QStringLiteral("30"));
    panel->saveButton()->click();
    QCOMPARE(p.env.platform()->texts(), QStringList());
    QVERIFY(!panel->isVisible());
    const auto after = p.rows("select [5],[6],[7],[8] from data where a='围巾'");
    QCOMPARE(after.rows.front().values, (QVariantList{2.0, 60.0, 3.0, 37.5}));
    const auto sold = p.rows("select a,[1],[3],[4],a5 from data1");
    QCOMPARE(sold.rows.size(), size_t(1));
    QCOMPARE(sold.rows.front().values,
             (QVariantList{QStringLiteral("围巾"), 12.5, 2.0, 60.0, 35.0}));

    // The receipt and the sales slip carry the shop's own name.
    auto* detail = p.main->findChild<Txstj*>();
    QVERIFY(detail);
    detail->show();
    QVERIFY(QTest::qWaitForWindowActive(detail));
    const QString shop = QStringLiteral("东城水果店");
    detail->companyEdit()->setFocus();
    detail->companyEdit()->selectAll();
    test::typeText(QApplication::focusWidget(), shop);
    QVERIFY(!detail->slipPanel()->line(0).isFree()); // the sale went onto the slip
    detail->slipPanel()->cashEdit()->setText(QStringLiteral("100"));
    const QString receipt = p.env.path(QStringLiteral("receipt.pdf"));
    p.env.platform()->printPdfPaths.enqueue(receipt);
    detail->slipPanel()->printButton()->click();
    QVERIFY(test::readPdfText(receipt).contains(shop));
    QPushButton* slipButton = nullptr;
    for (auto* b : detail->companyEdit()->parentWidget()->findChildren<QPushButton*>())
        if (b->text() == QStringLiteral("销售单打印"))
            slipButton = b;
    QVERIFY(slipButton);
    const QString slip = p.env.path(QStringLiteral("slip.pdf"));
    p.env.platform()->previewPdfPaths.enqueue(slip);
    slipButton->click();
    const QString slipText = test::readPdfText(slip);
    QVERIFY2(slipText.contains(shop) && slipText.contains(QStringLiteral("围巾")),
             qPrintable(slipText));
    QCOMPARE(p.env.platform()->texts(), QStringList());
    detail->close();

    // Cancelled, nothing changes; the pop-up entry books on the current record.
    QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
    stockIn->trigger();
    QCOMPARE(p.rows("select [7] from data where a='围巾'").rows.front().values.front(),
             QVariant(3.0));
}

// The windows the panel reports a sale to may be gone before it (torn down
// first at exit, or deleted on close): the sale still books, nothing crashes.
void TestStockInProgram::saleOutlivesTheSalesWindows() {
    test::Program p;
    p.dm->ADOConnection1->exec("insert into data (a,b,c,d,g,day1,[2],[3],[4],[7],[8]) values "
                               "('围巾','羊毛','W1','申通快递','未打印','2024-05-01',5,62.5,30,5,"
                               "62.5)");
    QVERIFY(p.login(kSuperAdministrator, kInitialPassword));
    p.dm->ADOQuery15->first();
    delete p.main->findChild<Txstj*>();
    delete p.main->findChild<TForm1*>();
    auto* panel = p.main->findChild<SalesPanel*>();
    QVERIFY(panel->openForGoodsRecord());
    panel->quantityEdit()->setText(QStringLiteral("2"));
    panel->priceEdit()->setText(QStringLiteral("30"));
    panel->saveButton()->click();
    QCOMPARE(p.env.platform()->texts(), QStringList());
    QCOMPARE(p.rows("select count(*) from data1").rows.front().values.front().toInt(), 1);
    QCOMPARE(p.main->successTip()->text(), QStringLiteral("销售数据保存成功..."));
}

QTEST_MAIN(TestStockInProgram)
#include "tst_stockin.moc"
