#pragma once
// Spreadsheet date cells: a number shown through a date format. Shared by the
// .xls formula reading and the .xlsx reader.

#include <QString>

namespace tolvi {

// Excel's built-in number formats that show a date or a time.
bool isBuiltinDateFormat(int id);
// A format code such as "yyyy/m/d h:mm" or "[$-F800]dddd\,\ mmmm\ dd\,\ yyyy"
// shows a date or time: it has y, m, d, h or s outside quotes and brackets.
bool isDateFormatCode(const QString& code);

// A day number (days since 1899-12-30, or since 1904-01-01 in 1904 mode) as
// "yyyy-mm-dd", "yyyy-mm-dd hh:mm:ss" (with a time part) or "hh:mm:ss" (a
// time alone, below 1). Empty for a number that is no date.
QString serialDateText(double serial, bool date1904 = false);

} // namespace tolvi
