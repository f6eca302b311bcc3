#pragma once
// The widget half of module mylib: required-text checks, combo fill and the
// command runner that shows a failed command's error.

#include "data/db/Dataset.h"

#include <QString>

#include <functional>

class QComboBox;
class QLineEdit;
class QWidget;

namespace tolvi {

// True when the box holds text other than blanks and control characters;
// otherwise warns with message, focuses the box and returns false.
bool requireEditText(QLineEdit* box, const QString& message);
bool requireComboText(QComboBox* box, const QString& message);
// The same check on any text, for boxes of other kinds.
bool requireText(QWidget* box, const QString& text, const QString& message);

// Fills the box with the distinct values of the field; the box ends with no
// selection and no text. NULL values are listed as the empty text.
void fillComboFromGroupedQuery(db::Dataset* query, const QString& field, const QString& table,
                               QComboBox* box);

// Runs a window command; an error that ends it shows in the standard error
// box. Returns false when the command ended with an error.
bool runCommand(QWidget* parent, const std::function<void()>& command);

} // namespace tolvi
