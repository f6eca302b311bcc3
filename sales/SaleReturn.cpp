#include "sales/SaleReturn.h"

#include "data/Mylib.h"
#include "data/db/Dataset.h"
#include "data/db/Transaction.h"
#include "sales/SalesQueries.h"
#include "sales/XstjNumbers.h"

#include <array>

namespace tolvi::xstj {

bool SaleReturn::run(const ReturnedSale& sale) {
    openQuery(goods_, goodsSearchStatement(sale.name, sale.model, sale.code, sale.category,
                                           sale.inStockDate));
    try {
        return returnAndDelete(sale);
    } catch (...) {
        // Rolled back by now: load the goods record as stored. Should that
        // fail as well, the first error is the one to tell.
        try {
            goods_->open();
        } catch (...) {
        }
        throw;
    }
}

bool SaleReturn::returnAndDelete(const ReturnedSale& sale) {
    db::Transaction transaction(*detail_->connection());
    bool returned = false;
    if (goods_->recordCount() > 0) {
        goods_->first();
        const char* fields[] = {"5", "6", "7", "8"};
        std::array<QString, 4> now; // sold, sales amount, stock, stock amount
        for (size_t i = 0; i < now.size(); ++i)
            now[i] = goods_->fieldByName(QString::fromLatin1(fields[i])).asString();
        // A goods record without sold or stock quantity is left as it is.
        if (!now[0].isEmpty() && !now[2].isEmpty()) {
            const double q = parseNumber(sale.quantity);
            const double a = parseNumber(sale.amount);
            const double b = sale.purchasePrice.isEmpty() ? 0 : parseNumber(sale.purchasePrice);
            const double stockAmount = now[3].isEmpty() ? 0 : parseNumber(now[3]);
            const double soldAmount = now[1].isEmpty() ? 0 : parseNumber(now[1]);
            const QString values[] = {
                generalNumber(parseNumber(now[0]) - q), generalNumber(soldAmount - a),
                generalNumber(parseNumber(now[2]) + q), generalNumber(q * b + stockAmount)};
            goods_->edit();
            try {
                for (size_t i = 0; i < now.size(); ++i)
                    goods_->setValue(QString::fromLatin1(fields[i]), parseNumber(values[i]));
                goods_->post();
            } catch (...) {
                goods_->cancel();
                throw;
            }
            returned = true;
        }
    }
    detail_->deleteCurrent();
    transaction.commit();
    return returned;
}

} // namespace tolvi::xstj
