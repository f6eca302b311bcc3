#pragma once
// After a print job went to the printer without error, the seller may mark
// the records printed as "已打印" in one answer; the question only, the
// marking itself is markPrinted (PrintedStatus.h).

#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace tolvi {

namespace db {
class Connection;
}

QString markPrintedQuestionText(int count);

// Asks (否 the default); 是 sets g = "已打印" on exactly the given records of
// table data in one transaction and then reloads the list. Returns true when
// the records were marked. A database error changes nothing and is shown.
bool offerToMarkPrinted(QWidget* parent, db::Connection* connection, const QList<qint64>& rowids,
                        const std::function<void()>& reloadList);

} // namespace tolvi
