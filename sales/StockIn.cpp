/*
 * Validates the three typed texts of a stock receipt into an entry, then adds that entry onto one
 * row of the table data. parse checks the quantity, then the unit price, then the optional
 * suggested price, and reports only the first failure. book turns the entry into a single UPDATE
 * inside a transaction on the shared connection, so it expects an entry that parse accepted.
 */
#include "sales/StockIn.h"

#include "data/db/Connection.h"
#include "data/db/Transaction.h"
#include "sales/SaleMath.h"

#include <QList>
#include <QVariant>

namespace tolvi {

std::optional<StockInEntry> StockIn::parse(const QString& quantity, const QString& unitPrice,
                                           const QString& suggested, StockInProblem* problem) {
    // Fills the caller's problem only when one was passed, and always yields an empty optional, so
    // each check can return it directly.
    const auto fail = [problem](StockInProblem::Field field, const QString& text) {
        if (problem)
            *problem = {field, text};
        return std::optional<StockInEntry>();
    };
    if (quantity.trimmed().isEmpty())
        return fail(StockInProblem::Quantity, QStringLiteral("入库数量必须输入！"));
    const auto q = parseSaleNumber(quantity);
    // Quantity must be above zero while the prices below may be zero: "0" fails here but passes as
    // a unit price.
    if (!q || *q <= 0)
        return fail(StockInProblem::Quantity,
                    QStringLiteral("入库数量必须是大于0的数字：") + quantity.trimmed());
    if (unitPrice.trimmed().isEmpty())
        return fail(StockInProblem::UnitPrice, QStringLiteral("进货单价必须输入！"));
    const auto p = parseSaleNumber(unitPrice);
    if (!p || *p < 0)
        return fail(StockInProblem::UnitPrice,
                    QStringLiteral("进货单价必须是不小于0的数字：") + unitPrice.trimmed());
    StockInEntry entry{*q, *p, std::nullopt};
    if (!suggested.trimmed().isEmpty()) {
        const auto s = parseSaleNumber(suggested);
        if (!s || *s < 0)
            return fail(StockInProblem::Suggested,
                        QStringLiteral("建议销售价必须是不小于0的数字：") + suggested.trimmed());
        entry.suggestedPrice = *s;
    }
    return entry;
}

bool StockIn::book(qint64 rowid, const StockInEntry& entry) {
    // Worked example: 5 received at 2.5 gives 12.5, which is added to [3] and [8], while 5 goes to
    // [2] and [7].
    const double amount = entry.quantity * entry.unitPrice;
    // NULL totals of a record never stocked count as 0.
    QString sql =
        QStringLiteral("UPDATE data SET \"2\" = IFNULL(\"2\",0) + ?, \"3\" = IFNULL(\"3\",0) + ?, "
                       "\"7\" = IFNULL(\"7\",0) + ?, \"8\" = IFNULL(\"8\",0) + ?");
    QList<QVariant> values{entry.quantity, amount, entry.quantity, amount};
    if (entry.suggestedPrice) {
        sql += QStringLiteral(", \"4\" = ?");
        values.append(*entry.suggestedPrice);
    }
    sql += QStringLiteral(" WHERE rowid = ?");
    values.append(rowid);
    db::Transaction transaction(*connection_);
    // Anything other than exactly one updated row returns before commit, so the transaction is
    // never committed.
    if (connection_->execBound(sql, values) != 1)
        return false;
    transaction.commit();
    return true;
}

} // namespace tolvi
