#pragma once
// "导出发货单": the shop's bulk-shipping file for the listed records that have
// an order number and a waybill number: a GBK CSV with the columns
// 订单编号, 物流公司, 运单号.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

namespace tolvi {

namespace db {
class Dataset;
}

struct ShipConfirmationLine {
    QString orderNumber;   // j
    QString courier;       // d, as the record has it
    QString waybillNumber; // ydh
};

struct ShipConfirmation {
    QList<ShipConfirmationLine> lines;
    // The records left out, each as its name and what it lacks.
    QStringList skipped;
};

// The lines of the list's records in list order; a record without an order
// number, a waybill number or a courier is skipped; a line repeated (one
// order on several records with one parcel) is written once.
ShipConfirmation collectShipConfirmation(db::Dataset* list);

// The file's bytes: the title row and one row per line, GBK, CRLF. Order
// numbers are written as ="…", which a spreadsheet keeps as text instead of
// turning the long digits into a rounded number.
QByteArray shipConfirmationCsv(const QList<ShipConfirmationLine>& lines);

// Writes the file under a temporary name beside it and renames it over, so
// an old file stays whole when writing fails. Empty on success, else why.
QString writeShipConfirmation(const QString& path, const QList<ShipConfirmationLine>& lines);

// Asks for the file, writes it and tells what was written and what was left out.
void exportShipConfirmation(QWidget* parent, db::Dataset* list);

} // namespace tolvi
