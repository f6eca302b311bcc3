#pragma once
// The waybill numbers of shipment records (column ydh of table data): reading
// them with the records they belong to, proposing numbers for a stack of
// printed forms, finding who already holds a number, saving all or none.

#include "waybill/WaybillNumberRule.h"

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

namespace tolvi {

namespace db {
class Connection;
}

// What the waybill windows show of a record.
struct WaybillRecord {
    qint64 rowid = 0;
    QString name;        // a
    QString mobile;      // b
    QString address;     // c
    QString courierText; // d
    QString number;      // ydh; empty when the record has none
};

using WaybillAssignment = std::pair<qint64, QString>; // rowid, number

// The records in the order of rowids; rowids no longer in the table are left out.
QList<WaybillRecord> waybillRecords(db::Connection& connection, const QList<qint64>& rowids);

// Numbers for the rowids in order: first for the first, each next one by the
// rule; rowids after the end of the series (see waybillNumberSeries) get the
// empty text.
QList<WaybillAssignment> proposeWaybillNumbers(const QList<qint64>& rowids, const QString& first,
                                               WaybillNumberRule rule);

// The rowids among these whose record already holds a number, with it.
QHash<qint64, QString> storedWaybillNumbers(db::Connection& connection,
                                            const QList<qint64>& rowids);

struct WaybillHolder {
    qint64 rowid = 0;
    QString name;
};
// The record other than except that holds number, if any.
std::optional<WaybillHolder> recordHoldingWaybillNumber(db::Connection& connection,
                                                        const QString& number, qint64 except = 0);

// A number that would be on two records once the assignments were saved: one
// repeated among them, or held by a record they do not renumber.
struct WaybillClash {
    QString number;
    qint64 rowid = 0;   // the assigned record
    WaybillHolder with; // the other record
};
std::optional<WaybillClash> findWaybillClash(db::Connection& connection,
                                             const QList<WaybillAssignment>& assignments);

// Writes the numbers in one transaction (all or none); an empty number
// clears the record's. Raises db::DbError.
void saveWaybillNumbers(db::Connection& connection, const QList<WaybillAssignment>& assignments);

} // namespace tolvi
