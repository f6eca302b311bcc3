/*
 * Runs the stock-in command for the main list's current row. It checks that a row is selected,
 * asks the dialog for the entry and books it by rowid. It then reloads the list and calls
 * whichever hooks are set for the summary and the tip.
 */
#include "sales/StockInCommand.h"

#include "data/Dm.h"
#include "platform/Platform.h"
#include "sales/SalesPanel.h"
#include "sales/StockIn.h"
#include "sales/StockInDialog.h"

namespace tolvi {

qint64 stockInCurrentRecord(QWidget* parent, Tdmfm* dm, const StockInHooks& hooks) {
    db::Dataset* list = dm->ADOQuery15;
    if (!list->isOpen() || list->recNo() < 0) {
        platform().warning(parent, QStringLiteral("请先在列表中选择要入库的商品记录！"));
        return 0;
    }
    // The rowid, not the row number, names the record, since the reload below may put it on
    // another row.
    const qint64 rowid = list->rowid(list->recNo());
    StockInDialog dialog(SalesPanel::goodsRecordOfCurrentRow(dm), parent);
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    if (!StockIn(dm->ADOConnection1).book(rowid, dialog.entry())) {
        platform().warning(parent, QStringLiteral("要入库的商品记录已不存在，请重新选择。"));
        return 0;
    }
    if (hooks.showAllRecords)
        hooks.showAllRecords();
    else
        list->open();
    // The stocked record stays current, ready to be sold.
    for (int r = 0; r < list->recordCount(); ++r)
        if (list->rowid(r) == rowid) {
            list->moveTo(r);
            break;
        }
    if (hooks.refreshSummary)
        hooks.refreshSummary();
    if (hooks.showSuccessTip)
        hooks.showSuccessTip(QStringLiteral("商品入库成功..."));
    return rowid;
}

} // namespace tolvi
