/*
 * Sets up the data shared by the sales tests. A Goods value mirrors one row of the goods table,
 * insertGoods writes it, and SalesFixture builds a data module, seeds it with those rows, opens
 * the goods list query and wraps a SalesPanel around the module. Each panel signal is connected to
 * a lambda that appends a short tag to calls and keeps any payload, so tests can check both what
 * was emitted and in what order. The rows and one helpers read straight from the connection, so
 * stored values can be checked apart from what the panel shows.
 */
#pragma once
// A data module over a fresh data.mdb with goods rows in `data`, and a sales
// panel whose hooks record what they were asked to do.

#include "data/Dm.h"
#include "data/Schema.h"
#include "sales/SalesPanel.h"
#include "support/TestEnv.h"

#include <QStringList>
#include <memory>

namespace tolvi::test {

// Field order follows the column list in insertGoods: name, model, code and category go to a to d,
// the seven figures go to "2" through "8", and inStock goes to day1. The QVariant figures let a
// row leave a column NULL by giving {}.
struct Goods {
    QString name, model, code, category;
    QVariant purchaseQty, purchaseAmount, suggested, sold, soldAmount, stock, stockAmount;
    QString inStock;
};

// The default row when a fixture is given no goods: 10 bought for 50, suggested price 8, 2 sold
// for 16, and 8 left in stock worth 40. The sales tests treat these figures as the untouched
// state.
inline Goods apples() {
    return {QStringLiteral("苹果"),
            QStringLiteral("红富士"),
            QStringLiteral("A001"),
            QStringLiteral("水果"),
            10.0,
            50.0,
            8.0,
            2.0,
            16.0,
            8.0,
            40.0,
            QStringLiteral("2024-03-01")};
}

inline void insertGoods(db::Connection* c, const Goods& g) {
    // An empty inStock is bound as a null QVariant, so day1 is stored as NULL rather than as an
    // empty text.
    c->execBound(QStringLiteral("INSERT INTO data (a,b,c,d,\"2\",\"3\",\"4\",\"5\",\"6\",\"7\","
                                "\"8\",day1) VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                 {g.name, g.model, g.code, g.category, g.purchaseQty, g.purchaseAmount, g.suggested,
                  g.sold, g.soldAmount, g.stock, g.stockAmount,
                  g.inStock.isEmpty() ? QVariant() : QVariant(g.inStock)});
}

struct SalesFixture {
    TestEnv env;
    std::unique_ptr<Tdmfm> dm;
    std::unique_ptr<SalesPanel> panel;
    QStringList calls; // signals in the order they were emitted
    // Every line passed by slipLineAdded, in the order the lines arrived.
    QList<SlipItem> slip;
    // Hold the payloads of successTip and slipCustomerChosen; each emission overwrites them.
    QString tip, slipCustomer, slipNumber;

    // The rows are inserted before the table and the list query are opened, so the opened query
    // already holds them. The panel is created last, over the populated module.
    explicit SalesFixture(const QList<Goods>& goods = {apples()}) {
        dm = std::make_unique<Tdmfm>(mainConnectionString());
        for (const Goods& g : goods)
            insertGoods(dm->ADOConnection1, g);
        dm->ADOTable2->open();
        dm->ADOQuery15->setSql(QStringLiteral("select * from data"));
        dm->ADOQuery15->open();
        panel = std::make_unique<SalesPanel>(dm.get());
        SalesPanel* p = panel.get();
        // Reruns the list query from scratch and leaves it on its last record, which is the row
        // that tests then read from memory.
        QObject::connect(p, &SalesPanel::listReloadRequested, p, [this] {
            calls << QStringLiteral("showAllRecords");
            dm->ADOQuery15->setSql(QStringLiteral("select * from data"));
            dm->ADOQuery15->open();
            dm->ADOQuery15->last();
        });
        QObject::connect(p, &SalesPanel::successTip, p, [this](const QString& t) {
            calls << QStringLiteral("tip");
            tip = t;
        });
        QObject::connect(p, &SalesPanel::slipLineAdded, p, [this](const SlipItem& i) {
            calls << QStringLiteral("slip");
            slip << i;
        });
        QObject::connect(p, &SalesPanel::slipCustomerChosen, p,
                         [this](const QString& name, const QString& number) {
                             calls << QStringLiteral("customer");
                             slipCustomer = name;
                             slipNumber = number;
                         });
        QObject::connect(p, &SalesPanel::summaryRefreshRequested, p,
                         [this] { calls << QStringLiteral("summary"); });
        QObject::connect(p, &SalesPanel::thisMonthRequested, p,
                         [this] { calls << QStringLiteral("month"); });
        QObject::connect(p, &SalesPanel::recordModifyDisabled, p,
                         [this] { calls << QStringLiteral("disableModify"); });
    }

    db::ResultSet rows(const QString& sql) { return dm->ADOConnection1->select(sql); }
    QVariant one(const QString& sql) {
        const db::ResultSet r = rows(sql);
        // An empty result gives a null QVariant instead of touching front(), so callers can test
        // isNull on a missing row.
        return r.rows.empty() ? QVariant() : r.rows.front().values.value(0);
    }
    // Counts the rows of data1, the table that each saved sale appends to.
    int salesCount() { return one(QStringLiteral("select count(*) from data1")).toInt(); }
};

} // namespace tolvi::test
