// Enter in the sales detail window, pressed as a person does: into the shown,
// active window, reaching whatever holds the focus. Enter walks the record
// panel and the POS slip and never runs a button through the dialog's default.
#include "DetailFixture.h"
#include "sales/PosSlipPanel.h"
#include "sales/SalesRecordPanel.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace tolvi;
using test::DetailFixture;

namespace {

QString today() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

void pressEnter(QWidget* window) {
    QTest::keyClick(window->windowHandle(), Qt::Key_Return);
}

// Shows the window active with two sales in its list.
void showWithSales(DetailFixture& f) {
    test::insertSale(f.connection(), test::sale(QStringLiteral("苹果"), today(), 2, 2400));
    test::insertSale(f.connection(), test::sale(QStringLiteral("梨"), today()));
    f.window->show();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.window->runAll();
    f.detail()->moveTo(0);
}

} // namespace

class TestKeys : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void enterWalksTheRecordPanel();
    void enterInCashMovesToThePrintButton();
    void enterInTheShopName();
};

void TestKeys::enterWalksTheRecordPanel() {
    DetailFixture f;
    showWithSales(f);
    f.window->openModify();
    auto* panel = f.window->recordPanel();
    QVERIFY(panel->isVisible());
    panel->debtEdit()->setFocus();
    panel->debtEdit()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("7.5"));
    const QList<QWidget*> chain{panel->debtEdit(),         panel->customerNumberEdit(),
                                panel->customerNameEdit(), panel->contactEdit(),
                                panel->addressEdit(),      panel->remarkEdit(),
                                panel->modifyButton()};
    for (int i = 0; i + 1 < chain.size(); ++i) {
        QCOMPARE(QApplication::focusWidget(), chain[i]);
        pressEnter(f.window.get());
        QVERIFY2(panel->isVisible(), qPrintable(QString::number(i)));
        QCOMPARE(QApplication::focusWidget(), chain[i + 1]);
    }
    QCOMPARE(f.platform->messages.size(), 0);
    QCOMPARE(f.connection()->select("select [6] from data1 where a='苹果'").rows[0].values[0],
             QVariant(0.0));
    // Enter on the button that has the focus saves, and the panel stays.
    pressEnter(f.window.get());
    QVERIFY(panel->isVisible());
    QCOMPARE(f.connection()->select("select [6] from data1 where a='苹果'").rows[0].values[0],
             QVariant(7.5));
}

void TestKeys::enterInCashMovesToThePrintButton() {
    DetailFixture f;
    showWithSales(f);
    f.window->addToSlip();
    auto* slip = f.window->slipPanel();
    QVERIFY(slip->isVisible());
    QTRY_COMPARE(slip->totalEdit()->text(), QStringLiteral("2400.00")); // the slip's timer
    slip->customerNameEdit()->setFocus();
    pressEnter(f.window.get());
    QCOMPARE(QApplication::focusWidget(), slip->cashEdit());
    QTest::keyClicks(slip->cashEdit(), QStringLiteral("5000"));
    pressEnter(f.window.get());
    QCOMPARE(QApplication::focusWidget(), slip->printButton());
    QCOMPARE(f.platform->prints, 0);
    QVERIFY(!slip->line(0).isFree());
    QCOMPARE(slip->changeEdit()->text(), QStringLiteral("2600"));
    // The focused print button prints on Enter.
    pressEnter(f.window.get());
    QCOMPARE(f.platform->prints, 1);
    QVERIFY(slip->line(0).isFree());
}

void TestKeys::enterInTheShopName() {
    DetailFixture f;
    showWithSales(f);
    const QStringList sql = f.detail()->sql();
    f.window->companyEdit()->setFocus();
    pressEnter(f.window.get());
    QCOMPARE(QApplication::focusWidget(), f.window->addressEdit());
    // Enter in a field without a next one does nothing at all.
    pressEnter(f.window.get());
    QCOMPARE(QApplication::focusWidget(), f.window->addressEdit());
    f.window->nameInitialsEdit()->setFocus();
    pressEnter(f.window.get());
    QCOMPARE(f.detail()->sql(), sql);
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.platform->prints + f.platform->previews, 0);
}

QTEST_MAIN(TestKeys)
#include "tst_keys.moc"
