#include "import/OrderImport.h"

#include "import/OrderSheetCheck.h"
#include "import/WorkbookLoader.h"

#include <QSet>

namespace tolvi {
namespace {

const QString kSheet = QStringLiteral("brimvale");

} // namespace

OrderImport::OrderImport(db::Connection& connection, QString workbook)
    : connection_(connection), workbook_(std::move(workbook)) {
    installWorkbookLoader();
}

OrderImport::~OrderImport() = default;

QString OrderImport::readSheet() {
    const QStringList titles = orderColumnTitles();
    sheet_ = loadOrderSheet(workbook_, kSheet, [&](int, const QString& title) {
        return titles.contains(title.trimmed());
    });
    return checkOrderSheet(sheet_);
}

qsizetype OrderImport::countAlreadyImported() const {
    const int orderNumber =
        orderColumnIndexes(sheet_).at(orderColumnTitles().indexOf(QStringLiteral("订单编号")));
    QSet<QString> stored;
    const db::ResultSet rs =
        connection_.select(QStringLiteral("SELECT DISTINCT trim(j) FROM data WHERE trim(j)<>''"));
    for (const db::Row& row : rs.rows)
        stored.insert(row.values.value(0).toString());
    qsizetype already = 0;
    if (!stored.isEmpty())
        for (const QList<QVariant>& row : sheet_.rows) {
            const QString number = orderNumberText(row.value(orderNumber));
            if (!number.isEmpty() && stored.contains(number))
                ++already;
        }
    return already;
}

int OrderImport::store(bool skipImported) {
    // The statement reads the rows checked above, not the file again.
    const PreloadedSheet preloaded(workbook_, kSheet, sheet_);
    // One statement, so SQLite stores every row or, when one row fails,
    // none. No explicit transaction: the workbook is attached for the
    // statement, and SQLite cannot detach it again inside one.
    QString statement =
        QStringLiteral("INSERT INTO  data ([a], [b], [c], [d], [g], [1], "
                       "[2],[h],[i],[j],[k],[day1],[z]) SELECT "
                       "收货人姓名,联系手机,收货地址,运送方式,订单状态,宝贝总数量,"
                       "买家实际支付金额,宝贝标题,买家会员名,订单编号,买家留言,订单付款时间,"
                       "订单状态 FROM [excel 8.0;database=") +
        workbook_ + QStringLiteral("].[brimvale$]");
    if (skipImported)
        statement += QStringLiteral(
            " WHERE trim(订单编号) IS NULL OR trim(订单编号)='' OR trim(订单编号) NOT IN "
            "(SELECT trim(j) FROM data WHERE trim(j)<>'')");
    return connection_.exec(statement);
}

} // namespace tolvi
