#pragma once
// Stock received for one goods record (a row of `data`): the quantity and the
// unit purchase price go onto its purchase totals ([2], [3]) and its stock
// ([7], [8]); a suggested price, when given, replaces [4]. Free of widgets.

#include <QString>
#include <optional>

namespace tolvi::db {
class Connection;
}

namespace tolvi {

struct StockInEntry {
    double quantity = 0;
    double unitPrice = 0;
    std::optional<double> suggestedPrice;
};

struct StockInProblem {
    enum Field { Quantity, UnitPrice, Suggested } field = Quantity;
    QString message;
};

class StockIn {
public:
    // Checks the three typed texts (suggested may be empty); the entry, or
    // nothing and the box at fault with its message.
    static std::optional<StockInEntry> parse(const QString& quantity, const QString& unitPrice,
                                             const QString& suggested, StockInProblem* problem);

    explicit StockIn(db::Connection* connection) : connection_(connection) {}

    // Books the entry on the record of that rowid in one transaction; false
    // (nothing written) when no such record exists. Database errors propagate
    // after the rollback.
    bool book(qint64 rowid, const StockInEntry& entry);

private:
    db::Connection* connection_;
};

} // namespace tolvi
