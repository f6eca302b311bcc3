#pragma once
// What the import window checks in the shop's report before it stores
// anything, so that a refusal can say which row and column are at fault.

#include "data/db/Connection.h"

#include <QString>
#include <QStringList>

namespace tolvi {

// The report's column titles the import reads.
QStringList orderColumnTitles();

// Column index of each of orderColumnTitles() in the sheet (titles compared
// trimmed), -1 for a missing one.
QList<int> orderColumnIndexes(const db::ExternalTable& sheet);

// The reason the sheet cannot be stored, or an empty text: a missing column
// title, or the first value that could not be stored as it is (a number
// that is none or not finite, an impossible payment time, text with a NUL
// or with unreadable characters). Payment times are brought into the stored
// form "yyyy-mm-dd hh:mm:ss" on the way.
QString checkOrderSheet(db::ExternalTable& sheet);

// The order number of a row as the statement compares it, or empty.
QString orderNumberText(const QVariant& value);

} // namespace tolvi
