/*
 * Writes a sale to the database. book finds the goods row by its rowid, updates its sold and stock
 * figures and appends the sales record, all in one transaction. appendRecord writes the sales
 * record alone. Both paths go through writeSalesRecord, which cancels a half-written record on
 * failure. book also reloads the goods list after a failure, so the rows in memory match what is
 * stored.
 */
#include "sales/SaleBooking.h"

#include "data/Pinyin.h"
#include "data/db/Dataset.h"
#include "data/db/DbError.h"
#include "data/db/Transaction.h"

namespace tolvi {

void SaleBooking::writeSalesRecord(const SaleEntry& s) {
    // The sales cursor is opened on first use.
    if (!sales_->isOpen())
        sales_->open();
    const QString name = s.name.trimmed();
    const QString model = s.model.trimmed();
    // The append must come before the setValue calls; from here on, any exception cancels the
    // pending record.
    sales_->append();
    try {
        sales_->setValue(QStringLiteral("a"), name);
        sales_->setValue(QStringLiteral("b"), model);
        sales_->setValue(QStringLiteral("c"), s.code.trimmed());
        sales_->setValue(QStringLiteral("d"), s.category.trimmed());
        sales_->setValue(QStringLiteral("z"), s.customerNumber.trimmed());
        sales_->setValue(QStringLiteral("1"), s.purchase);
        sales_->setValue(QStringLiteral("2"), s.price);
        sales_->setValue(QStringLiteral("3"), s.quantity);
        sales_->setValue(QStringLiteral("4"), s.amount);
        sales_->setValue(QStringLiteral("a5"), s.profit);
        sales_->setValue(QStringLiteral("6"), s.debt);
        sales_->setValue(QStringLiteral("day1"), s.saleDate);
        sales_->setValue(QStringLiteral("day2"), s.inStockDate);
        // Pinyin initials are taken from the trimmed name and model, the same texts that are
        // stored in a and b.
        sales_->setValue(QStringLiteral("e"), pinyinInitials(name));
        sales_->setValue(QStringLiteral("f"), pinyinInitials(model));
        sales_->setValue(QStringLiteral("g"), s.customerName.trimmed());
        sales_->setValue(QStringLiteral("h"), s.address.trimmed());
        sales_->setValue(QStringLiteral("i"), s.contact.trimmed());
        sales_->setValue(QStringLiteral("j"), s.remark.trimmed());
        sales_->post();
    } catch (...) {
        // A refused record must not stay pending for the next sale.
        sales_->cancel();
        throw;
    }
}

void SaleBooking::appendRecord(const SaleEntry& sale) {
    writeSalesRecord(sale);
}

void SaleBooking::book(qint64 goodsRowid, const SaleEntry& sale) {
    int at = -1;
    // A closed list or a rowid of 0 leaves at at -1. The sale is then refused with DbError before
    // any transaction starts.
    if (goods_->isOpen() && goodsRowid != 0)
        for (int r = 0; r < goods_->recordCount() && at < 0; ++r)
            if (goods_->rowid(r) == goodsRowid)
                at = r;
    if (at < 0)
        throw db::DbError(QStringLiteral("要销售的商品记录已不在列表中，请重新选择商品。"));
    try {
        store(at, sale);
    } catch (...) {
        // Rolled back by now, so the reload shows what is stored.
        if (reloadList_)
            reloadList_();
        throw;
    }
}

void SaleBooking::store(int goodsRow, const SaleEntry& s) {
    // The transaction uses the goods list's connection, which the sales cursor shares, so both
    // writes commit together. Leaving this scope through an exception skips the commit.
    db::Transaction transaction(*goods_->connection());
    try {
        goods_->moveTo(goodsRow);
        goods_->edit();
        goods_->setValue(QStringLiteral("5"), s.newSold);
        goods_->setValue(QStringLiteral("6"), s.newAmount);
        goods_->setValue(QStringLiteral("7"), s.newStock);
        goods_->setValue(QStringLiteral("8"), s.newStockAmount);
        goods_->post();
    } catch (...) {
        goods_->cancel();
        throw;
    }
    // The sales record is written only after the goods record has posted. If it throws, commit is
    // never reached.
    writeSalesRecord(s);
    transaction.commit();
}

} // namespace tolvi
