#pragma once
// The single and the batch waybill print runs. Both fill their report, place
// the items for the chosen courier and open the modal preview, from which the
// user prints. After a print job without error the seller may mark the
// records printed as "已打印"; nothing else changes a record.

#include "waybill/Courier.h"

#include <QString>
#include <functional>

class QWidget;

namespace tolvi {

namespace db {
class Dataset;
}
class TForm8;
class TForm9;

// The texts of the sender panel, as they stand when the run starts.
struct SenderTexts {
    QString name;
    QString mobile;
    QString address;
};

// One waybill for the list's current record (fields a, b, c; NULL prints as
// nothing). With no current record it warns and opens no preview.
// reloadList reloads the list after records were marked printed; without it
// the list's dataset is opened again in its order.
void printSingleWaybill(QWidget* parent, TForm8& form, Courier courier, db::Dataset* list,
                        const SenderTexts& sender, const std::function<void()>& reloadList = {});

// One waybill per record the list holds, in its current filter and order.
void printBatchWaybills(QWidget* parent, TForm9& form, Courier courier, db::Dataset* list,
                        const SenderTexts& sender, const std::function<void()>& reloadList = {});

// The warning of a single run on an empty list.
QString noRecordToPrintText();

} // namespace tolvi
