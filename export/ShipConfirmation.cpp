/*
 * Builds the shop's bulk-shipping CSV from the rows of a list dataset. collectShipConfirmation
 * takes the rowids in list order and readRecords rereads the stored columns a, d, j and ydh for
 * them. Each record is then either skipped with a note of what it lacks or turned into a line,
 * with repeated lines dropped. shipConfirmationCsv turns the lines into GBK bytes, and
 * writeShipConfirmation saves them through QSaveFile. exportShipConfirmation runs these steps in
 * that order, asks for a path only when there is at least one line, and reports through platform()
 * dialogs.
 */
#include "export/ShipConfirmation.h"

#include "data/db/Connection.h"
#include "data/db/Dataset.h"
#include "data/db/DbError.h"
#include "platform/Gbk.h"
#include "platform/Platform.h"

#include <QDir>
#include <QHash>
#include <QSaveFile>
#include <QSet>

namespace tolvi {

namespace {

const QString kCaption = QStringLiteral("导出发货单");
// With 25 skipped names, listed shows the first 20 and then one line giving the total of 25.
constexpr int kListedAtMost = 20;

QString text(const QVariant& v) {
    // NULL reads as empty and blanks are trimmed, so a value made only of spaces counts as missing
    // below.
    return v.isNull() ? QString() : v.toString().trimmed();
}

QString csvField(const QString& value) {
    // A field is quoted only when a comma, quote or line break would otherwise split or end it,
    // and any quotes inside are doubled.
    if (!value.contains(QLatin1Char(',')) && !value.contains(QLatin1Char('"')) &&
        !value.contains(QLatin1Char('\n')) && !value.contains(QLatin1Char('\r')))
        return value;
    return QLatin1Char('"') + QString(value).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

QString listed(const QStringList& names) {
    QStringList shown = names.mid(0, kListedAtMost);
    if (names.size() > kListedAtMost)
        shown.append(QStringLiteral("……共 %1 条").arg(names.size()));
    return shown.join(QLatin1Char('\n'));
}

struct Stored {
    QString name, courier, order, waybill;
};

// The records' columns as stored, whatever columns the list's statement shows.
QHash<qint64, Stored> readRecords(db::Connection& connection, const QList<qint64>& rowids) {
    QHash<qint64, Stored> out;
    // Rowids go into the IN list 2000 at a time, which keeps each statement's text bounded. They
    // are integers from QString::number, so they need no quoting.
    constexpr qsizetype chunk = 2000;
    for (qsizetype from = 0; from < rowids.size(); from += chunk) {
        QStringList ids;
        for (qsizetype i = from; i < std::min(from + chunk, rowids.size()); ++i)
            ids.append(QString::number(rowids[i]));
        const auto rows = connection.selectBound(
            QStringLiteral("SELECT rowid, a, d, j, ydh FROM data WHERE rowid IN (%1)")
                .arg(ids.join(QLatin1Char(','))),
            {});
        for (const auto& r : rows.rows)
            out.insert(r.values.at(0).toLongLong(), {text(r.values.at(1)), text(r.values.at(2)),
                                                     text(r.values.at(3)), text(r.values.at(4))});
    }
    return out;
}

} // namespace

ShipConfirmation collectShipConfirmation(db::Dataset* list) {
    ShipConfirmation result;
    if (!list || !list->isOpen())
        return result;
    QList<qint64> rowids;
    rowids.reserve(list->recordCount());
    // The rowids follow the list's row order, which in turn sets the order of the lines and of the
    // skipped notes.
    for (int r = 0; r < list->recordCount(); ++r)
        rowids.append(list->rowid(r));
    const QHash<qint64, Stored> records = readRecords(*list->connection(), rowids);
    QSet<QString> written;
    for (qint64 id : rowids) {
        const auto it = records.constFind(id);
        // A rowid that readRecords did not return is left out without any note.
        if (it == records.cend())
            continue;
        QStringList lacks;
        if (it->order.isEmpty())
            lacks.append(QStringLiteral("订单编号"));
        if (it->waybill.isEmpty())
            lacks.append(QStringLiteral("运单号"));
        if (it->courier.isEmpty())
            lacks.append(QStringLiteral("快递方式"));
        if (!lacks.isEmpty()) {
            // Each note is the record's name, or 无姓名 when it has none, followed by the missing
            // fields joined with 、.
            result.skipped.append(QStringLiteral("%1（无%2）")
                                      .arg(it->name.isEmpty() ? QStringLiteral("无姓名") : it->name,
                                           lacks.join(QStringLiteral("、"))));
            continue;
        }
        // The NUL separators keep the fields apart, so order "ab" with courier "c" and order "a"
        // with courier "bc" give different keys.
        const QString key = it->order + QChar(0) + it->courier + QChar(0) + it->waybill;
        // Only complete records reach this check, so a repeated incomplete record is still noted
        // every time.
        if (written.contains(key))
            continue;
        written.insert(key);
        result.lines.append({it->order, it->courier, it->waybill});
    }
    return result;
}

QByteArray shipConfirmationCsv(const QList<ShipConfirmationLine>& lines) {
    QString csv = QStringLiteral("订单编号,物流公司,运单号\r\n");
    for (const ShipConfirmationLine& l : lines)
        csv += csvField(QStringLiteral("=\"%1\"").arg(l.orderNumber)) + QLatin1Char(',') +
               csvField(l.courier) + QLatin1Char(',') + csvField(l.waybillNumber) +
               QStringLiteral("\r\n");
    // The text is built as a QString and converted to bytes only once, at the end.
    return gbk::encode(csv);
}

QString writeShipConfirmation(const QString& path, const QList<ShipConfirmationLine>& lines) {
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QStringLiteral("导出失败：无法创建文件“%1”。\n请检查文件夹是否存在、是否允许写入，"
                              "或另选一个位置保存。")
            .arg(shown);
    const QByteArray bytes = shipConfirmationCsv(lines);
    // commit() does not report a failed last flush; without the commit the
    // temporary file goes and an old file stays as it was.
    if (file.write(bytes) != bytes.size() || !file.flush() || !file.commit())
        return QStringLiteral(
                   "导出失败：写入文件“%1”时出错。\n文件没有保存，原有的同名文件保持不变。")
            .arg(shown);
    return {};
}

void exportShipConfirmation(QWidget* parent, db::Dataset* list) {
    ShipConfirmation ship;
    try {
        // Only DbError from reading is caught here. A null or closed list gives an empty result
        // and ends in the warning below.
        ship = collectShipConfirmation(list);
    } catch (const db::DbError& e) {
        platform().error(parent, e.message());
        return;
    }
    if (ship.lines.isEmpty()) {
        QString message =
            QStringLiteral("列表中没有同时具有订单编号和运单号的记录，未导出发货单。");
        if (!ship.skipped.isEmpty())
            message += QStringLiteral("\n\n未写入的记录：\n") + listed(ship.skipped);
        platform().warning(parent, message, kCaption);
        return;
    }
    const QString path =
        platform().saveFileName(parent, kCaption, QStringLiteral("发货单.csv"),
                                QStringLiteral("CSV 文件 (*.csv)"), QStringLiteral("csv"));
    // An empty path means the dialog was cancelled, so nothing is written or shown.
    if (path.isEmpty())
        return;
    if (const QString failure = writeShipConfirmation(path, ship.lines); !failure.isEmpty()) {
        platform().warning(parent, failure, kCaption);
        return;
    }
    // Success is reported with the number of distinct lines written, and the skipped records
    // follow when there are any.
    QString message = QStringLiteral("已导出 %1 条发货记录到“%2”。")
                          .arg(ship.lines.size())
                          .arg(QDir::toNativeSeparators(path));
    if (!ship.skipped.isEmpty())
        message += QStringLiteral("\n\n以下 %1 条记录没有订单编号、运单号或快递方式，未写入：\n")
                       .arg(ship.skipped.size()) +
                   listed(ship.skipped);
    platform().information(parent, message, kCaption);
}

} // namespace tolvi
