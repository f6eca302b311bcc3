#pragma once
// Shared query operations of the windows (the data half of module mylib; the
// widget half is ui/MylibForms.h).

#include "data/db/Dataset.h"

#include <QString>

namespace tolvi {

// The text without leading and trailing blanks and control characters
// (every character whose code is at most 32).
QString trimBlanksAndControls(const QString& text);

// A typed value made safe to stand between single quotes in a statement:
// every ' is doubled, so the value is stored and found as typed.
QString sqlText(const QString& value);

// Closes the dataset, puts the statement in as its one line and opens it.
void openQuery(db::Dataset* query, const QString& statement);
// Same, but executes the statement; returns the number of rows changed and
// leaves the dataset closed.
int execQuery(db::Dataset* query, const QString& statement);
// "select F from T group by F order by F".
void openGroupedQuery(db::Dataset* query, const QString& field, const QString& table);

} // namespace tolvi
