#pragma once
// The database engine speaks English ("database is locked"); the seller needs
// to know in Chinese what happened and what to do. The engine's own text stays
// on a second line, for support.

#include <QString>

namespace tolvi::db {

// The message to show for an error text: a Chinese sentence plus the original
// on the next line when the text holds a known engine error; otherwise the text
// unchanged (the program's own messages are Chinese already).
QString userMessage(const QString& errorText);

} // namespace tolvi::db
