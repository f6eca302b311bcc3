#pragma once
// Asks for the super administrator's password before a command that only the
// super administrator may run, for an operator of reduced rights.

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace tolvi {

// The statement of the administrator check (user administration runs it
// too): one row when password is the super administrator's.
QString superAdministratorCheckSql(const QString& password);

class AdminPasswordDialog : public QDialog {
    Q_OBJECT
public:
    // The check reads userdb of the database file at databasePath through a
    // connection of its own, as the main connection may be closed.
    AdminPasswordDialog(const QString& command, const QString& databasePath,
                        QWidget* parent = nullptr);

    // Shows the dialog; true once the right password was given.
    static bool confirm(QWidget* parent, const QString& command, const QString& databasePath);

    QLineEdit* passwordBox;
    QPushButton* okButton;
    QPushButton* cancelButton;

private:
    void okButtonClick();
    QString databasePath_;
};

} // namespace tolvi
