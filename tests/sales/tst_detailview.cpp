// How the sales detail window looks in the program's own font (宋体 set in
// pixels): the record panel's goods name, the customer-number column shown
// from the menu, money cells wide enough for their values, and a maximised
// window that gives the list the room.
#include "DetailFixture.h"
#include "grid/DataGrid.h"
#include "grid/GridView.h"
#include "sales/SalesRecordPanel.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QTest>

using namespace tolvi;
using test::DetailFixture;

namespace {

QString today() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

void showWithBigSales(DetailFixture& f) {
    auto big = test::sale(QStringLiteral("苹果"), today(), 1234.5, 25605.96);
    big.price = 2074.2;
    big.debt = 12345.67;
    big.profit = 18198.96;
    test::insertSale(f.connection(), big);
    test::insertSale(f.connection(), test::sale(QStringLiteral("梨"), today()));
    f.window->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
    f.window->runAll();
}

// The width a cell of that column needs to show its whole text: the text and
// the item view's margin on both sides, as the default delegate draws it.
int neededWidth(const QTableView* view, int column) {
    const int margin =
        2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    int needed = 0;
    for (int r = 0; r < view->model()->rowCount(); ++r) {
        const QString text = view->model()->index(r, column).data().toString();
        needed = std::max(needed, view->fontMetrics().horizontalAdvance(text) + margin);
    }
    return needed;
}

} // namespace

class TestDetailView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
#ifndef Q_OS_WIN
        QFont::insertSubstitutions(QStringLiteral("宋体"), {QStringLiteral("WenQuanYi Zen Hei")});
#endif
        QFont base(QStringLiteral("宋体"));
        base.setPixelSize(12); // as the program sets it
        QApplication::setFont(base);
    }
    void goodsNameIsLarger();
    void customerNumberColumnShowsAtOnce();
    void moneyCellsFitTheirValues();
    void maximisingEnlargesTheList();
};

void TestDetailView::goodsNameIsLarger() {
    DetailFixture f;
    showWithBigSales(f);
    f.detail()->moveTo(0);
    f.window->openModify();
    auto* name = f.window->recordPanel()->findChild<QLabel*>();
    QVERIFY(name);
    QCOMPARE(name->accessibleName(), QStringLiteral("商品名称"));
    QCOMPARE(name->text(), QStringLiteral("苹果"));
    const int normal = QFontInfo(QApplication::font()).pixelSize();
    QVERIFY2(QFontInfo(name->font()).pixelSize() > normal,
             qPrintable(QString::number(QFontInfo(name->font()).pixelSize())));
    QVERIFY(name->font().bold());
}

void TestDetailView::customerNumberColumnShowsAtOnce() {
    DetailFixture f;
    showWithBigSales(f);
    grid::GridView* view = f.window->grid()->view();
    QVERIFY(view->isColumnHidden(10));
    f.window->choiceAction(6)->trigger();
    QVERIFY(!view->isColumnHidden(10));
    // At its width at once, not only after the next query.
    const int shown = view->columnWidth(10);
    QVERIFY2(shown >= 60, qPrintable(QString::number(shown)));
    f.window->runAll();
    QCOMPARE(view->columnWidth(10), shown);
    f.window->choiceAction(6)->trigger();
    QVERIFY(view->isColumnHidden(10));
}

void TestDetailView::moneyCellsFitTheirValues() {
    DetailFixture f;
    showWithBigSales(f);
    grid::GridView* view = f.window->grid()->view();
    for (int c : {4, 5, 6, 8, 9})
        QVERIFY2(view->columnWidth(c) >= neededWidth(view, c),
                 qPrintable(QStringLiteral("column %1: %2 < %3")
                                .arg(c)
                                .arg(view->columnWidth(c))
                                .arg(neededWidth(view, c))));
}

void TestDetailView::maximisingEnlargesTheList() {
    DetailFixture f;
    showWithBigSales(f);
    grid::DataGrid* grid = f.window->grid();
    const QSize before = grid->size();
    f.window->resize(1400, 900);
    QTRY_VERIFY(grid->width() >= before.width() + 380);
    QVERIFY(grid->height() >= before.height() + 300);
    // The groups below the list stay inside the page and below the list.
    QWidget* settings = f.window->companyEdit()->parentWidget();
    QVERIFY(settings->geometry().top() >= grid->geometry().bottom());
    QVERIFY(settings->geometry().bottom() <= settings->parentWidget()->height());
    f.window->resize(1008, 585);
    QTRY_COMPARE(grid->size(), before);
}

QTEST_MAIN(TestDetailView)
#include "tst_detailview.moc"
