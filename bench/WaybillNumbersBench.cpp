/*
 * Times two steps on the list query ADOQuery15 and its connection. The first assigns waybill
 * numbers to the first records' rowids; the second exports a ship confirmation for the rows whose
 * ydh is set. Each step is added with -1 in the baseline column.
 */
#include "WaybillNumbersBench.h"

#include "data/Dm.h"
#include "data/db/Connection.h"
#include "data/db/Dataset.h"
#include "export/ShipConfirmation.h"
#include "waybill/WaybillNumbers.h"

#include <QDir>
#include <stdexcept>

namespace bench {

void runWaybillNumbersBench(tolvi::Tdmfm& dm, const QString& dir, int runs, ResultTable* table) {
    tolvi::db::Connection& connection = *dm.ADOConnection1;
    tolvi::db::Dataset* list = dm.ADOQuery15;
    list->setSql(QStringLiteral("select * from data"));
    list->open();
    QList<qint64> rowids;
    // Takes at most 1,000 rowids, fewer when the table holds fewer.
    for (int r = 0; r < std::min(1000, list->recordCount()); ++r)
        rowids.append(list->rowid(r));
    const int count = int(rowids.size());

    // What "保存" of 填写运单号 does: propose, look for clashes, write all.
    int series = 0;
    table->add({QStringLiteral("assign waybill numbers"), count,
                medianMs(runs,
                         [&] {
                             // Each run builds a new series from ++series padded to three digits:
                             // 7730001000000 on the first run, 7730002000000 on the second. A
                             // clash with the numbers saved earlier throws.
                             const auto numbers = tolvi::proposeWaybillNumbers(
                                 rowids,
                                 QStringLiteral("7730%1000000").arg(++series, 3, 10, QChar('0')),
                                 tolvi::WaybillNumberRule::Plain);
                             if (tolvi::findWaybillClash(connection, numbers))
                                 throw std::runtime_error("waybill numbers clash");
                             tolvi::saveWaybillNumbers(connection, numbers);
                         }),
                -1});

    // Reopened on only the rows whose ydh is set before the export is timed.
    list->setSql(QStringLiteral("select * from data where ydh is not null"));
    list->open();
    const QString path = QDir(dir).filePath(QStringLiteral("发货单.csv"));
    table->add({QStringLiteral("export ship confirmation"), count,
                medianMs(runs,
                         [&] {
                             const tolvi::ShipConfirmation ship =
                                 tolvi::collectShipConfirmation(list);
                             // writeShipConfirmation returns a non-empty string when writing
                             // failed, which is turned into an exception.
                             if (!tolvi::writeShipConfirmation(path, ship.lines).isEmpty())
                                 throw std::runtime_error("the ship confirmation was not written");
                         }),
                -1});
    // Leaves the list over every record again for the groups that follow.
    list->setSql(QStringLiteral("select * from data"));
    list->open();
}

} // namespace bench
