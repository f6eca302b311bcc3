#pragma once
// Deleting a sale while its quantity goes back to its goods record, both in
// one transaction; free of widgets.

#include <QString>

namespace tolvi::db {
class Dataset;
}

namespace tolvi::xstj {

// The sale as the record panel shows it (texts as stored).
struct ReturnedSale {
    // Find the goods record, each matched as a part of its field.
    QString name, model, code, category, inStockDate;
    QString quantity, amount, purchasePrice; // [3], [4], [1] of the sale
};

class SaleReturn {
public:
    // goodsList: the main list's dataset, which the goods search replaces;
    // salesDetail: the detail list, whose current row is the sale.
    SaleReturn(db::Dataset* goodsList, db::Dataset* salesDetail)
        : goods_(goodsList), detail_(salesDetail) {}

    // Searches the goods record; when one is found with a quantity sold and a
    // stock quantity, takes the sale off its sold figures and puts the
    // quantity (at the purchase price) back into stock; then deletes the
    // sale. Returns whether stock was returned (a sale without a goods record
    // is deleted all the same). Throws DbError, and then nothing is stored
    // and the search is run again so that the list shows what is stored.
    bool run(const ReturnedSale& sale);

private:
    bool returnAndDelete(const ReturnedSale& sale);

    db::Dataset* goods_;
    db::Dataset* detail_;
};

} // namespace tolvi::xstj
