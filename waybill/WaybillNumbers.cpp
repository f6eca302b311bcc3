/*
 * Reads and writes the waybill number column ydh of table data by rowid. waybillRecords loads
 * records in chunks and returns them in the caller's rowid order. proposeWaybillNumbers pairs
 * rowids with a generated series. recordHoldingWaybillNumber and findWaybillClash look for a
 * number used twice, and saveWaybillNumbers writes all assignments in one transaction, storing an
 * empty number as NULL.
 */
#include "waybill/WaybillNumbers.h"

#include "data/db/Connection.h"
#include "data/db/Transaction.h"

#include <QSet>

namespace tolvi {

namespace {

// NULL becomes the empty string, the same as an empty column.
QString text(const QVariant& v) {
    return v.isNull() ? QString() : v.toString();
}

// "rowid IN (…)" over literal integers: SQLite of this age binds at most 999
// values, and integers need no quoting.
QString rowidList(const QList<qint64>& rowids, qsizetype from, qsizetype count) {
    QStringList ids;
    ids.reserve(count);
    for (qsizetype i = from; i < from + count; ++i)
        ids.append(QString::number(rowids[i]));
    return ids.join(QLatin1Char(','));
}

// Rowids per query; they go into the SQL text as literals, so the bind limit does not apply to
// them.
constexpr qsizetype kChunk = 2000;

} // namespace

QList<WaybillRecord> waybillRecords(db::Connection& connection, const QList<qint64>& rowids) {
    // Rows come back in the database's order; the hash lets the result follow the given rowids and
    // skip those with no row.
    QHash<qint64, WaybillRecord> byRowid;
    for (qsizetype from = 0; from < rowids.size(); from += kChunk) {
        const qsizetype n = std::min(kChunk, rowids.size() - from);
        const auto rows = connection.selectBound(
            QStringLiteral("SELECT rowid, a, b, c, d, ydh FROM data WHERE rowid IN (%1)")
                .arg(rowidList(rowids, from, n)),
            {});
        for (const auto& r : rows.rows) {
            const qint64 id = r.values.at(0).toLongLong();
            byRowid.insert(id,
                           {id, text(r.values.at(1)), text(r.values.at(2)), text(r.values.at(3)),
                            text(r.values.at(4)), text(r.values.at(5)).trimmed()});
        }
    }
    QList<WaybillRecord> records;
    records.reserve(rowids.size());
    // Each lookup appends, so a rowid given twice appears twice in the result.
    for (qint64 id : rowids)
        if (const auto it = byRowid.constFind(id); it != byRowid.cend())
            records.append(*it);
    return records;
}

QList<WaybillAssignment> proposeWaybillNumbers(const QList<qint64>& rowids, const QString& first,
                                               WaybillNumberRule rule) {
    // Rowids past the end of a short series get an empty number: 5 rowids from Plain 997 give 997,
    // 998, 999 and two empties.
    const QStringList series = waybillNumberSeries(first, int(rowids.size()), rule);
    QList<WaybillAssignment> out;
    out.reserve(rowids.size());
    for (qsizetype i = 0; i < rowids.size(); ++i)
        out.append({rowids[i], i < series.size() ? series[i] : QString()});
    return out;
}

QHash<qint64, QString> storedWaybillNumbers(db::Connection& connection,
                                            const QList<qint64>& rowids) {
    QHash<qint64, QString> out;
    for (const WaybillRecord& r : waybillRecords(connection, rowids))
        if (!r.number.isEmpty())
            out.insert(r.rowid, r.number);
    return out;
}

std::optional<WaybillHolder> recordHoldingWaybillNumber(db::Connection& connection,
                                                        const QString& number, qint64 except) {
    if (number.isEmpty())
        return std::nullopt;
    const auto rows = connection.selectBound(
        QStringLiteral("SELECT rowid, a FROM data WHERE ydh = ? AND rowid <> ? LIMIT 1"),
        {number, except});
    if (rows.rows.empty())
        return std::nullopt;
    return WaybillHolder{rows.rows[0].values.at(0).toLongLong(), text(rows.rows[0].values.at(1))};
}

std::optional<WaybillClash> findWaybillClash(db::Connection& connection,
                                             const QList<WaybillAssignment>& assignments) {
    // Records being renumbered are left out of holders, since their stored numbers are about to be
    // replaced.
    QSet<qint64> renumbered;
    for (const auto& [id, number] : assignments)
        renumbered.insert(id);
    // One read of every stored number, not one query per assignment.
    QHash<QString, WaybillHolder> holders;
    const auto rows = connection.selectBound(
        QStringLiteral("SELECT rowid, a, ydh FROM data WHERE ydh IS NOT NULL AND ydh <> ''"), {});
    for (const auto& r : rows.rows) {
        const qint64 id = r.values.at(0).toLongLong();
        if (!renumbered.contains(id))
            holders.insert(text(r.values.at(2)).trimmed(), {id, text(r.values.at(1))});
    }
    QHash<QString, qint64> assigned;
    for (const auto& [id, number] : assignments) {
        // An empty number clears the column and cannot clash.
        if (number.isEmpty())
            continue;
        // The first assignment in order that matches a stored number decides the clash.
        if (const auto it = holders.constFind(number); it != holders.cend())
            return WaybillClash{number, id, *it};
        // Two assignments with the same number: the earlier one is the holder, and its name is
        // fetched by a further read.
        if (const auto it = assigned.constFind(number); it != assigned.cend()) {
            const auto other = waybillRecords(connection, {*it});
            return WaybillClash{
                number, id, {*it, other.isEmpty() ? QString() : other.first().name}};
        }
        assigned.insert(number, id);
    }
    return std::nullopt;
}

void saveWaybillNumbers(db::Connection& connection, const QList<WaybillAssignment>& assignments) {
    db::Transaction transaction(connection);
    for (const auto& [id, number] : assignments)
        connection.execBound(QStringLiteral("UPDATE data SET ydh = ? WHERE rowid = ?"),
                             {number.isEmpty() ? QVariant() : QVariant(number), id});
    transaction.commit();
}

} // namespace tolvi
