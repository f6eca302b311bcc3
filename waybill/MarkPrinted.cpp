#include "waybill/MarkPrinted.h"

#include "data/db/Connection.h"
#include "data/db/DbError.h"
#include "platform/Platform.h"
#include "waybill/PrintedStatus.h"

namespace tolvi {

QString markPrintedQuestionText(int count) {
    return QStringLiteral("已打印 %1 张快递单，是否将这些记录标记为“已打印”？").arg(count);
}

bool offerToMarkPrinted(QWidget* parent, db::Connection* connection, const QList<qint64>& rowids,
                        const std::function<void()>& reloadList) {
    if (!connection || rowids.isEmpty())
        return false;
    if (platform().question(parent, markPrintedQuestionText(int(rowids.size())),
                            QStringLiteral("标记已打印"), MsgButtons::YesNo,
                            MsgButton::No) != MsgButton::Yes)
        return false;
    try {
        markPrinted(*connection, rowids);
    } catch (const db::DbError& e) {
        // Called from the preview's print button, where no command handler
        // would catch it: nothing was marked, and the seller is told.
        platform().error(parent, e.message());
        return false;
    }
    if (reloadList)
        reloadList();
    return true;
}

} // namespace tolvi
