#pragma once
// Booking one sale without widgets: the goods record's new sold and stock
// figures and the sales record in `data1`, stored together or not at all.

#include <QString>
#include <QVariant>
#include <functional>

namespace tolvi::db {
class Dataset;
}

namespace tolvi {

// What a sale writes. Texts are stored trimmed.
struct SaleEntry {
    QString name, model, code, category;                            // a, b, c, d
    QString customerNumber, customerName, address, contact, remark; // z, g, h, i, j
    double purchase = 0, price = 0, quantity = 0, amount = 0, profit = 0, debt = 0;
    QString saleDate;     // day1, yyyy-MM-dd
    QVariant inStockDate; // day2; NULL when the goods record has none
    // The goods record's figures after the sale: [5], [6], [7], [8].
    double newSold = 0, newAmount = 0, newStock = 0, newStockAmount = 0;
};

class SaleBooking {
public:
    // goodsList: the main list's dataset (rows of `data`); salesTable: the
    // append cursor of `data1`. Both on the same connection. reloadList
    // loads the list again after a refused booking, whose figures its row in
    // memory would otherwise still show.
    SaleBooking(db::Dataset* goodsList, db::Dataset* salesTable,
                std::function<void()> reloadList = {})
        : goods_(goodsList), sales_(salesTable), reloadList_(std::move(reloadList)) {}

    // Moves the list to the row of goodsRowid, gives it the new figures and
    // appends the sales record, in one transaction. Throws DbError when the
    // list no longer holds that row (nothing touched) or the database
    // refuses (nothing stored, the list reloaded).
    void book(qint64 goodsRowid, const SaleEntry& sale);

    // Appends the sales record alone; the goods record is not touched.
    void appendRecord(const SaleEntry& sale);

private:
    void writeSalesRecord(const SaleEntry& sale);
    void store(int goodsRow, const SaleEntry& sale);

    db::Dataset* goods_;
    db::Dataset* sales_;
    std::function<void()> reloadList_;
};

} // namespace tolvi
