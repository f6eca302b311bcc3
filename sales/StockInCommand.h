#pragma once
// "商品入库...": stock received for the main list's current record.

#include <QtGlobal>
#include <functional>

class QString;
class QWidget;

namespace tolvi {

class Tdmfm;

struct StockInHooks {
    std::function<void()> showAllRecords;               // the main list's "全部记录"
    std::function<void()> refreshSummary;               // TForm1::runSummary when shown
    std::function<void(const QString&)> showSuccessTip; // main window's tip
};

// Asks for the entry and books it on the list's current record; afterwards the
// list is reloaded with that record current. The record's rowid, or 0 when
// nothing was booked (no record, cancelled, or the record is gone).
qint64 stockInCurrentRecord(QWidget* parent, Tdmfm* dm, const StockInHooks& hooks);

} // namespace tolvi
