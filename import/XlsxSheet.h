#pragma once
// One sheet of an Excel 2007+ workbook (.xlsx): a zip of XML parts, read with
// QuaZip and QXmlStreamReader.

#include "data/db/Connection.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace tolvi {

// The same table as readXlsSheet gives for an .xls: row 1 as titles, shared
// and inline strings as text, numbers as integers when whole, numbers in a
// date format as "yyyy-mm-dd[ hh:mm:ss]", formula cells as their cached
// result (an error reads as empty), rows without any value left out. Throws
// DbError when the file cannot be read or has no such sheet.
db::ExternalTable readXlsxSheet(const QString& path, const QString& sheet,
                                const db::ColumnFilter& wanted = {});

// The reading itself, over a function that gives a part's bytes by its name
// in the zip (an empty array for a missing part); shown names the file in
// messages.
db::ExternalTable readXlsxParts(const std::function<QByteArray(const QString&)>& part,
                                const QString& shown, const QString& sheet,
                                const db::ColumnFilter& wanted = {});

} // namespace tolvi
