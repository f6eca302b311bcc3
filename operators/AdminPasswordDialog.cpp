/*
 * A modal dialog asks for the super administrator's password and checks it against userdb in the
 * file at databasePath, through a short-lived connection of its own. confirm builds the dialog,
 * runs it and reports whether it was accepted. Pressing OK runs the check; on a match the dialog
 * is accepted, otherwise a message is shown and the box is cleared and focused again.
 */
#include "operators/AdminPasswordDialog.h"

#include "data/Mylib.h"
#include "data/Schema.h"
#include "data/db/Connection.h"
#include "operators/PasswordKeyFilter.h"
#include "platform/Platform.h"
#include "ui/MylibForms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvi {

// The password goes through sqlText before it is placed between quotes. The user name is the
// kSuperAdministrator constant, so at most that user's row can match.
QString superAdministratorCheckSql(const QString& password) {
    return QStringLiteral("select username from userdb where passwd='") + sqlText(password) +
           QStringLiteral("'") + QStringLiteral(" and username='") + kSuperAdministrator +
           QStringLiteral("'");
}

AdminPasswordDialog::AdminPasswordDialog(const QString& command, const QString& databasePath,
                                         QWidget* parent)
    : QDialog(parent), databasePath_(databasePath) {
    setWindowTitle(QStringLiteral("超级管理员验证"));
    setAccessibleName(windowTitle());
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* hint = new QLabel(
        QStringLiteral("“%1”只有超级管理员可以使用，请输入超级管理员的密码。").arg(command));
    hint->setWordWrap(true);
    passwordBox = new QLineEdit;
    auto* caption = new QLabel(QStringLiteral("管理员密码："));
    caption->setBuddy(passwordBox);
    passwordBox->setAccessibleName(caption->text());
    okButton = new QPushButton(QStringLiteral("确定"));
    cancelButton = new QPushButton(QStringLiteral("取消"));
    for (QPushButton* b : {okButton, cancelButton}) {
        b->setAccessibleName(b->text());
        b->setAutoDefault(true);
    }
    // OK is not the default button; setUpPasswordBox is given okButton as the password box's
    // target instead.
    okButton->setDefault(false);
    PasswordKeyFilter::setUpPasswordBox(passwordBox, okButton);

    auto* row = new QHBoxLayout;
    row->addWidget(caption);
    row->addWidget(passwordBox, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(hint);
    layout->addLayout(row);
    layout->addLayout(buttons);
    setFixedWidth(320);

    connect(okButton, &QPushButton::clicked, this, &AdminPasswordDialog::okButtonClick);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    passwordBox->setFocus();
}

bool AdminPasswordDialog::confirm(QWidget* parent, const QString& command,
                                  const QString& databasePath) {
    AdminPasswordDialog dialog(command, databasePath, parent);
    return dialog.exec() == QDialog::Accepted;
}

void AdminPasswordDialog::okButtonClick() {
    runCommand(this, [this] {
        db::Connection c;
        c.openFile(databasePath_, kDatabasePassword);
        // Blanks around the typed password are dropped before the check, as in the password change
        // window. Only exactly one row counts as right.
        const bool right =
            c.select(superAdministratorCheckSql(passwordBox->text().trimmed())).rows.size() == 1;
        // The connection is closed before the dialog is accepted or a message is shown, so the
        // file is not held open while a message box waits.
        c.close();
        if (right) {
            accept();
            return;
        }
        platform().information(this, QStringLiteral("密码不对！"));
        passwordBox->clear();
        passwordBox->setFocus();
    });
}

} // namespace tolvi
