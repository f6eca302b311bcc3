/*
 * Checks that required boxes hold text, fills a combo box from a grouped query and runs window
 * commands so that their errors reach the user. requireEditText and requireComboText hand their
 * box's current text to requireText, which warns and moves focus when the text is empty.
 * fillComboFromGroupedQuery reads every record that openGroupedQuery leaves in the dataset.
 * runCommand turns database and standard exceptions into an error box and a false result.
 */
#include "ui/MylibForms.h"

#include "data/Mylib.h"
#include "data/db/ErrorText.h"
#include "platform/Platform.h"

#include <QComboBox>
#include <QLineEdit>

namespace tolvi {

bool requireText(QWidget* box, const QString& text, const QString& message) {
    // Text made only of blanks and control characters counts as empty, so a box holding just
    // spaces fails the check.
    if (!trimBlanksAndControls(text).isEmpty())
        return true;
    // A null box still gets the warning, with no parent window and no change of focus.
    platform().warning(box ? box->window() : nullptr, message);
    if (box)
        box->setFocus(Qt::OtherFocusReason);
    return false;
}

bool requireEditText(QLineEdit* box, const QString& message) {
    return requireText(box, box->text(), message);
}

bool requireComboText(QComboBox* box, const QString& message) {
    return requireText(box, box->currentText(), message);
}

void fillComboFromGroupedQuery(db::Dataset* query, const QString& field, const QString& table,
                               QComboBox* box) {
    box->clear();
    box->setCurrentIndex(-1);
    if (box->isEditable())
        box->setEditText(QString());
    openGroupedQuery(query, field, table);
    const int count = query->recordCount();
    QStringList items;
    items.reserve(count);
    // Reads the current record and then steps with next, recordCount times, so the values come out
    // in the query's order.
    for (int i = 0; i < count; ++i) {
        items.append(query->fieldByName(field).asString());
        query->next();
    }
    box->addItems(items);
    // Adding items to an empty combo box selects the first one, so the selection and any edit text
    // are cleared again afterwards.
    box->setCurrentIndex(-1);
    if (box->isEditable())
        box->setEditText(QString());
}

// Only DbError and std::exception are caught, and both go through db::userMessage; an exception of
// any other type passes on to the caller.
bool runCommand(QWidget* parent, const std::function<void()>& command) {
    try {
        command();
        return true;
    } catch (const db::DbError& e) {
        platform().error(parent, db::userMessage(e.message()));
    } catch (const std::exception& e) {
        platform().error(parent, db::userMessage(QString::fromUtf8(e.what())));
    }
    return false;
}

} // namespace tolvi
