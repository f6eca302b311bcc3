// The shipment list: columns, footer, quick query, sorting, colours, goods toggle.
#include "data/Dm.h"
#include "data/Schema.h"
#include "grid/DataGrid.h"
#include "grid/GridModel.h"
#include "platform/SettingsStore.h"
#include "shipments/QuickQueryPanel.h"
#include "shipments/ShipmentList.h"
#include "support/TestEnv.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using namespace tolvi;

namespace {

// Each member is built in declaration order. env comes first so the temporary directory, database,
// settings root and scripted platform exist before dm opens its connection. list is built last
// because it takes dm and the panel. On destruction list goes first and window then deletes the
// panel it owns.
struct Fixture {
    test::TestEnv env;
    Tdmfm dm{mainConnectionString()};
    QWidget window;
    QuickQueryPanel* query = new QuickQueryPanel(&window);
    ShipmentList list{&dm, query, &window};
    Fixture() {
        // Pastes the values into the SQL text unchanged, so each call must pass already-quoted
        // literals in the order of the fixed column list.
        auto add = [&](const char* values) {
            dm.ADOConnection1->exec(
                QStringLiteral("insert into data (a,b,c,d,g,h,i,j,z,[1],[2],day1) values (%1)")
                    .arg(QString::fromUtf8(values)));
        };
        // The four rows give quantities ([1]) 2, 1, 3, 1 and amounts ([2]) 12.5, 0.5, 0, 1. Only
        // the second row has the other print status and a payment time with hours. The fourth row
        // has an empty name.
        add("'王小明','13900001111','广东省 广州市 越秀区 "
            "环市东路1号','申通快递','未打印','T恤','buyer1','1001','',2,12.5,'2024-03-05'");
        add("'李四','13800002222','浙江省 杭州市 西湖区 "
            "文三路','圆通速递','已打印','裤子','buyer2','1002','备注',1,0.5,'2024-03-06 "
            "10:00:00'");
        add("'王五','13700003333','北京市 北京市 朝阳区 "
            "建国路','申通快递','未打印','鞋','buyer3','1003','',3,0,'2024-03-07'");
        add("'','13900004444','无名地址','中通速递','未打印','','','1004','',1,1,'2024-03-08'");
        // ydh is not in the insert column list, so only the second row gets a waybill, and only
        // here.
        dm.ADOConnection1->exec(QStringLiteral("update data set ydh='YT8841' where a='李四'"));
        window.resize(1000, 400);
        // The window is shown so the query boxes can take focus and key events.
        list.view()->resize(1000, 300);
        window.show();
    }
    // Reads column a of each record in the cursor's current order, so the result shows both the
    // query's filtering and any sort.
    QStringList names() const {
        QStringList n;
        for (int i = 0; i < dm.ADOQuery15->recordCount(); ++i)
            n << dm.ADOQuery15->value(i, dm.ADOQuery15->fieldIndex("a")).toString();
        return n;
    }
};

} // namespace

class TestList : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void columnsAndFooter();
    void quickQueryBoxes_data();
    void quickQueryBoxes();
    void quickQueryKeepsCountAndHidesEmptyNames();
    void clearConditions();
    void titleClicksAlternate();
    void printedRowsAreRed();
    void goodsToggleAndRestart();
};

// Loads every row and checks the 13 columns in order, the footer and the formatting. Field "1"
// sits in column 7, so its footer sum is 2+1+3+1 = 7. Field "2" sits in column 8 and totals
// 12.5+0.5+0+1 = 14.
void TestList::columnsAndFooter() {
    Fixture f;
    f.list.showAllRecords();
    auto* grid = f.list.grid();
    QStringList titles, fields;
    for (const auto& c : grid->columns()) {
        titles << c.upperTitle + "|" + c.title;
        fields << c.fieldName;
    }
    QCOMPARE(fields,
             (QStringList{"a", "b", "c", "d", "g", "day1", "h", "1", "2", "i", "j", "ydh", "z"}));
    QCOMPARE(titles.at(11), QStringLiteral("商 品 信 息|运单号"));
    QCOMPARE(titles.first(), QStringLiteral("收 货 信 息|姓 名"));
    QCOMPARE(titles.at(4), QStringLiteral("打 印| 状 态"));
    QCOMPARE(titles.last(), QStringLiteral("商 品 信 息|备 注"));
    QCOMPARE(grid->footerDisplayText(0), QStringLiteral("总计"));
    QCOMPARE(f.list.countText(), QStringLiteral("共4条记录"));
    QCOMPARE(grid->footerSum(7), 7.0);
    QCOMPARE(grid->footerDisplayText(8), QStringLiteral("14"));
    // the cursor stands on the last row; the courier box lists what data holds
    QCOMPARE(f.dm.ADOQuery15->recNo(), 3);
    QComboBox* couriers = f.query->courierBox();
    QCOMPARE(couriers->currentText(), QString());
    QStringList items;
    for (int i = 0; i < couriers->count(); ++i)
        items << couriers->itemText(i);
    // Four rows but only three distinct courier values, because two rows share one courier.
    QCOMPARE(items.size(), 3);
    QVERIFY(items.contains("申通快递") && items.contains("中通速递"));
    // "#.##": 12.5, .5 and nothing for 0
    auto* model = grid->model();
    QCOMPARE(model->data(model->index(0, 8), Qt::DisplayRole).toString(), QStringLiteral("12.5"));
    QCOMPARE(model->data(model->index(1, 8), Qt::DisplayRole).toString(), QStringLiteral(".5"));
    QCOMPARE(model->data(model->index(2, 8), Qt::DisplayRole).toString(), QString());
    // an imported payment time shows with its time
    QCOMPARE(model->data(model->index(1, 5), Qt::DisplayRole).toString(),
             QStringLiteral("2024-03-06 10:00:00"));
}

// Each row names a box, the text typed into it, and the names expected in stored order. "mobile
// 13" and "order 100" match every row's text, yet they list only three names because the row with
// an empty name stays hidden. The quote row must match nothing without raising a message.
void TestList::quickQueryBoxes_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("mobile 13") << "mobile"
                               << "13" << QStringList{"王小明", "李四", "王五"};
    QTest::newRow("mobile 139") << "mobile"
                                << "139" << QStringList{"王小明"};
    QTest::newRow("name") << "name"
                          << "王" << QStringList{"王小明", "王五"};
    QTest::newRow("address") << "address"
                             << "杭州" << QStringList{"李四"};
    QTest::newRow("member") << "member"
                            << "buyer3" << QStringList{"王五"};
    QTest::newRow("order") << "order"
                           << "100" << QStringList{"王小明", "李四", "王五"};
    QTest::newRow("courier") << "courier"
                             << "申通" << QStringList{"王小明", "王五"};
    QTest::newRow("status") << "status"
                            << "已打印" << QStringList{"李四"};
    QTest::newRow("waybill") << "waybill"
                             << "884" << QStringList{"李四"};
    QTest::newRow("apostrophe") << "name"
                                << "王'" << QStringList{};
}

void TestList::quickQueryBoxes() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    Fixture f;
    f.list.showAllRecords();
    // The courier and status boxes are combo boxes, so their line edits receive the keys.
    QWidget* target = box == "mobile"    ? static_cast<QWidget*>(f.query->mobileBox())
                      : box == "name"    ? f.query->nameBox()
                      : box == "address" ? f.query->addressBox()
                      : box == "member"  ? f.query->memberBox()
                      : box == "order"   ? f.query->orderBox()
                      : box == "waybill" ? f.query->waybillBox()
                      : box == "courier" ? f.query->courierBox()->lineEdit()
                                         : f.query->statusBox()->lineEdit();
    target->setFocus();
    test::typeText(target, text);
    QCOMPARE(f.names(), expected);
    // messages records every warning, information, error and question, so an empty list means the
    // quote reached no message box.
    QVERIFY(f.env.platform()->messages.isEmpty()); // an apostrophe is no provider error
}

void TestList::quickQueryKeepsCountAndHidesEmptyNames() {
    Fixture f;
    f.list.showAllRecords();
    QSignalSpy hide(&f.list, &ShipmentList::hideEntryPanel);
    test::typeText(f.query->courierBox()->lineEdit(), "申通");
    test::typeText(f.query->nameBox(), "王");
    // Each filled box adds a like '%text%' condition joined by and, after the [a]<>'' condition
    // that hides rows with an empty name.
    QCOMPARE(
        f.dm.ADOQuery15->sql().join(""),
        QStringLiteral("select * from data where [a]<>'' and d like '%申通%' and a like '%王%'"));
    QCOMPARE(f.names(), (QStringList{"王小明", "王五"}));
    // The count text keeps the total of 4 rather than the 2 listed rows, and the cursor moves to
    // the first listed row.
    QCOMPARE(f.list.countText(), QStringLiteral("共4条记录"));
    QCOMPARE(f.dm.ADOQuery15->recNo(), 0);
    QVERIFY(hide.count() >= 1);
    // footer sums follow the listed rows
    QCOMPARE(f.list.grid()->footerSum(7), 5.0);
    // the empty-name row appears only in the whole list
    f.query->nameBox()->clear();
    f.query->courierBox()->setEditText("");
    // All four mobiles contain "1", yet only three rows show, so a query never brings back the row
    // with an empty name.
    test::typeText(f.query->mobileBox(), "1");
    QCOMPARE(f.names().size(), 3);
}

// The clear button empties the courier combo without re-running the query. A text box that held
// text re-runs the query as it empties, which drops every condition except the empty-name one.
// Only the all button lists all four rows.
void TestList::clearConditions() {
    Fixture f;
    f.list.showAllRecords();
    // only the courier held text: clearing leaves the filtered rows
    test::typeText(f.query->courierBox()->lineEdit(), "圆通");
    QCOMPARE(f.names(), QStringList{"李四"});
    f.query->clearButton()->click();
    QCOMPARE(f.query->courierBox()->currentText(), QString());
    QCOMPARE(f.names(), QStringList{"李四"});
    // a text box that held text re-runs the query as it empties
    test::typeText(f.query->nameBox(), "王五");
    QCOMPARE(f.names(), QStringList{"王五"});
    f.query->clearButton()->click();
    QCOMPARE(f.names(), (QStringList{"王小明", "李四", "王五"}));
    f.query->allButton()->click();
    QCOMPARE(f.names().size(), 4);
}

// Repeated clicks on the same title alternate, starting descending: 3,2,1,1, then 1,1,2,3, then
// back. A different title starts descending again, and showAllRecords drops the sort and returns
// to insertion order.
void TestList::titleClicksAlternate() {
    Fixture f;
    f.list.showAllRecords();
    auto quantities = [&] {
        QList<double> q;
        for (int i = 0; i < f.dm.ADOQuery15->recordCount(); ++i)
            q << f.dm.ADOQuery15->value(i, f.dm.ADOQuery15->fieldIndex("1")).toDouble();
        return q;
    };
    f.list.sortByTitle("1");
    QCOMPARE(quantities(), (QList<double>{3, 2, 1, 1}));
    f.list.sortByTitle("1");
    QCOMPARE(quantities(), (QList<double>{1, 1, 2, 3}));
    f.list.sortByTitle("1");
    QCOMPARE(quantities(), (QList<double>{3, 2, 1, 1}));
    // another title starts descending again
    f.list.sortByTitle("a");
    QCOMPARE(f.names().first(), QStringLiteral("王小明"));
    f.list.showAllRecords(); // back to the stored order
    QCOMPARE(f.names().first(), QStringLiteral("王小明"));
    QCOMPARE(f.names().at(1), QStringLiteral("李四"));
}

// Column 0's foreground is red only for the second row, whose g value differs from the others.
// After g is edited and posted, the model's colour follows the record without a reload.
void TestList::printedRowsAreRed() {
    Fixture f;
    f.list.showAllRecords();
    auto* model = f.list.grid()->model();
    auto colour = [&](int row) {
        return model->data(model->index(row, 0), Qt::ForegroundRole).value<QColor>();
    };
    QCOMPARE(colour(1), QColor(Qt::red));
    QVERIFY(colour(0) != QColor(Qt::red));
    f.dm.ADOQuery15->moveTo(1);
    f.dm.ADOQuery15->edit();
    f.dm.ADOQuery15->setValue("g", "未打印");
    f.dm.ADOQuery15->post();
    QVERIFY(colour(1) != QColor(Qt::red));
}

// The seven goods fields hide together, and the choice is saved as "yes" or "no" under rukuyin1. A
// second list on the same dm restores only day1 as hidden while still reporting goodsHidden. The
// spy watches f.list alone, so the second list's toggle is not counted and two toggles give 2.
void TestList::goodsToggleAndRestart() {
    Fixture f;
    f.list.showAllRecords();
    auto* grid = f.list.grid();
    auto visibleGoods = [&] {
        QStringList v;
        for (const char* field : {"day1", "h", "1", "2", "i", "j", "z"})
            if (grid->isColumnVisible(grid->columnOfField(field)))
                v << field;
        return v;
    };
    QSignalSpy ticks(&f.list, &ShipmentList::goodsHiddenChanged);
    f.list.toggleGoodsColumns();
    QVERIFY(visibleGoods().isEmpty());
    QVERIFY(f.list.goodsHidden());
    QCOMPARE(SettingsStore::read(kKeyKdd, "rukuyin1"), QStringLiteral("yes"));
    // a "restart": only 付款日期 hidden, the entry ticked
    {
        QWidget w2;
        QuickQueryPanel q2(&w2);
        ShipmentList again(&f.dm, &q2, &w2);
        again.restoreColumns();
        QVERIFY(again.goodsHidden());
        auto* g2 = again.grid();
        QVERIFY(!g2->isColumnVisible(g2->columnOfField("day1")));
        QVERIFY(g2->isColumnVisible(g2->columnOfField("h")));
        again.toggleGoodsColumns(); // shows all seven, saves no
        QVERIFY(g2->isColumnVisible(g2->columnOfField("day1")));
        QCOMPARE(SettingsStore::read(kKeyKdd, "rukuyin1"), QStringLiteral("no"));
    }
    f.list.toggleGoodsColumns();
    QCOMPARE(visibleGoods().size(), 7);
    QCOMPARE(ticks.count(), 2);
}

QTEST_MAIN(TestList)
#include "tst_list.moc"
