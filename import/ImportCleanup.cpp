#include "import/ImportCleanup.h"

#include "data/Mylib.h"
#include "data/db/Transaction.h"
#include "import/AddressNormaliser.h"

namespace tolvi {
namespace {

// Imported rows still hold the shop's own status text; rows the seller entered
// or printed hold one of the two statuses and must keep courier, status and
// date, or printed waybills come back as unprinted and go out twice.
const QString kNotCleanedYet = QStringLiteral(" where g is null or g not in ('已打印','未打印')");

bool blankOrControl(QChar c) {
    return c.unicode() <= 32 || c.isSpace() || c.category() == QChar::Other_Control ||
           c.category() == QChar::Other_Format; // zero-width marks, a stray BOM
}

} // namespace

QString shortenedMobile(const QString& text) {
    qsizetype b = 0, e = text.size();
    while (b < e && blankOrControl(text.at(b)))
        ++b;
    while (e > b && blankOrControl(text.at(e - 1)))
        --e;
    const QString trimmed = text.mid(b, e - b);
    return trimmed.size() > 11 ? trimmed.right(11) : trimmed;
}

void optimiseImportedData(db::Dataset* list, const QString& defaultCourier,
                          const std::function<void()>& showAllRecords) {
    // Courier and date first: the status update is what marks a row as done.
    // All three together or none, so no row is left half cleaned.
    {
        db::Transaction transaction(*list->connection());
        execQuery(list, QStringLiteral("update data set d='") + sqlText(defaultCourier) +
                            QStringLiteral("'") + kNotCleanedYet);
        execQuery(list, QStringLiteral("update data set day1=Date()") + kNotCleanedYet);
        execQuery(list, QStringLiteral("update data set g='未打印'") + kNotCleanedYet);
        transaction.commit();
    }
    if (showAllRecords)
        showAllRecords();
}

namespace {

void rebuildListedRecipients(db::Dataset* list) {
    db::Transaction transaction(*list->connection());
    try {
        const db::ControlsDisabled quiet(list);
        list->first();
        while (!list->eof() && list->recordCount() > 0) {
            const db::Field phone = list->fieldByName(QStringLiteral("b"));
            const db::Field address = list->fieldByName(QStringLiteral("c"));
            list->edit();
            if (!phone.isNull()) {
                const QString text = phone.asString();
                const QString shortened = shortenedMobile(text);
                if (shortened != text)
                    list->setValue(QStringLiteral("b"), shortened);
            }
            if (!address.isNull()) {
                const QString text = address.asString();
                const QString rebuilt =
                    trimBlanksAndControls(normaliseAddress(trimBlanksAndControls(text)));
                if (rebuilt != text)
                    list->setValue(QStringLiteral("c"), rebuilt);
            }
            list->post();
            list->next();
        }
    } catch (...) {
        list->cancel();
        throw;
    }
    transaction.commit();
}

} // namespace

void optimiseRecipientAddresses(db::Dataset* list, const std::function<void()>& showAllRecords) {
    try {
        rebuildListedRecipients(list);
    } catch (...) {
        // Rolled back by now: the reload shows the stored rows, not the
        // rebuilt ones in memory.
        if (showAllRecords)
            showAllRecords();
        throw;
    }
    if (showAllRecords)
        showAllRecords();
}

} // namespace tolvi
