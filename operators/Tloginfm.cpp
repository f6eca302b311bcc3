/*
 * Runs the modal login dialog. Each showing centres it on its parent and fills the name box from
 * userdb. The login button then checks the chosen name and trimmed password against userdb, and
 * marks the shared OperatorSession logged in when exactly one row matches. An event filter makes
 * Enter walk from the name box to the password box and on to the button. Every ending passes
 * through done, which hands over to closingSteps; that reports the outcome to the LoginHost or,
 * when nobody logged in, asks it to close the main window.
 */
#include "operators/Tloginfm.h"

#include "data/Dm.h"
#include "data/Mylib.h"
#include "data/Schema.h"
#include "operators/LoginHost.h"
#include "operators/OperatorSession.h"
#include "operators/PasswordKeyFilter.h"
#include "platform/Platform.h"
#include "ui/MylibForms.h"

#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tolvi {

Tloginfm::Tloginfm(Tdmfm* dm, OperatorSession* session, LoginHost* host, QWidget* parent)
    : QDialog(parent), dm_(dm), session_(session), host_(host) {
    setWindowTitle(QStringLiteral("用户登录"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setModal(true);

    auto* userLabel = new QLabel(QStringLiteral("用户名称："), this);
    userBox_ = new QComboBox(this);
    userBox_->setEditable(true);
    userBox_->setInsertPolicy(QComboBox::NoInsert);
    userLabel->setBuddy(userBox_);
    userBox_->setAccessibleName(userLabel->text());

    auto* passwordLabel = new QLabel(QStringLiteral("输入密码："), this);
    passwordBox_ = new QLineEdit(this);
    passwordLabel->setBuddy(passwordBox_);
    passwordBox_->setAccessibleName(passwordLabel->text());

    // Shows kInitialPassword in red, the same value Tuserglfm gives to new users and to reset
    // passwords.
    hint_ = new QLabel(QStringLiteral("初始登陆密码：") + kInitialPassword, this);
    hint_->setStyleSheet(QStringLiteral("color: red;"));

    loginButton_ = new QPushButton(QStringLiteral("登 录"), this);
    loginButton_->setAccessibleName(QStringLiteral("登 录"));
    // Enter in the boxes moves the focus; only the focused button logs in.
    loginButton_->setAutoDefault(false);
    loginButton_->setDefault(false);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(24, 20, 24, 16);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    grid->addWidget(userLabel, 0, 0);
    grid->addWidget(userBox_, 0, 1);
    grid->addWidget(passwordLabel, 1, 0);
    grid->addWidget(passwordBox_, 1, 1);
    grid->addWidget(hint_, 2, 0, 1, 2);
    grid->addWidget(loginButton_, 3, 1, Qt::AlignRight);
    setFixedSize(300, 170);

    // Enter in the password box focuses "登 录"; it never logs in by itself.
    PasswordKeyFilter::setUpPasswordBox(passwordBox_, loginButton_);
    // Both the combo and its inner line edit are watched because the line edit of an editable
    // combo is the widget that receives the typed keys.
    userBox_->installEventFilter(this);
    userBox_->lineEdit()->installEventFilter(this);
    loginButton_->installEventFilter(this);
    // Picking a name from the drop-down list moves straight on to the password box.
    connect(userBox_, &QComboBox::activated, this, [this] { passwordBox_->setFocus(); });
    connect(loginButton_, &QPushButton::clicked, this, &Tloginfm::Button1Click);
    setTabOrder(userBox_, passwordBox_);
    setTabOrder(passwordBox_, loginButton_);
}

void Tloginfm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centres on the parent's geometry at every showing; without a parent the dialog keeps its own
    // position.
    if (parentWidget())
        move(parentWidget()->geometry().center() - rect().center());
    // Cleared at every showing so that a dialog shown again can finish through done once more.
    closing_ = false;
    runCommand(this, [this] { prepare(); });
}

void Tloginfm::prepare() {
    fillComboFromGroupedQuery(dm_->ADOQuery1, QStringLiteral("username"), QStringLiteral("userdb"),
                              userBox_);
    userBox_->setFocus();
    // An empty userdb leaves the box empty, with nothing selected.
    if (userBox_->count() > 0)
        userBox_->setCurrentIndex(0);
}

bool Tloginfm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter in the name box is consumed and moves focus to the password box instead.
    if (watched == userBox_ || watched == userBox_->lineEdit()) {
        if (enter) {
            passwordBox_->setFocus();
            return true;
        }
    } else if (watched == loginButton_ && enter) {
        // The button has autoDefault off, so Enter on it is turned into a click here; other keys,
        // such as Space, go on to the button itself.
        loginButton_->click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void Tloginfm::Button1Click() {
    const QString user = userBox_->currentText();
    // The password is trimmed before checking, but the name is used exactly as typed or chosen.
    const QString password = passwordBox_->text().trimmed();
    if (!requireComboText(userBox_, QStringLiteral("必须选择用户！")))
        return;
    if (!requireEditText(passwordBox_, QStringLiteral("必须输入密码！")))
        return;
    runCommand(this, [&] {
        db::Dataset* q = dm_->ADOQuery1;
        openQuery(q, QStringLiteral("select username from userdb where passwd='") +
                         sqlText(password) + QStringLiteral("'") +
                         QStringLiteral(" and username='") + sqlText(user) + QStringLiteral("'"));
        // Exactly one matching row logs in; no row, or several rows for the same name and
        // password, counts as a wrong password.
        if (q->recordCount() == 1) {
            session_->userName = user;
            session_->loggedIn = true;
            // accept() ends in done, which runs the closing steps.
            accept();
            return;
        }
        platform().information(this, QStringLiteral("密码不正确！请重新输入！"));
        passwordBox_->clear();
        passwordBox_->setFocus();
    });
}

void Tloginfm::done(int result) {
    // The flag makes any further call return at once, so closingSteps runs once per showing.
    if (closing_)
        return;
    closing_ = true;
    QDialog::done(result);
    // The closing steps run with the parent as owner widget, after QDialog::done has already
    // hidden the dialog.
    runCommand(parentWidget(), [this] { closingSteps(); });
}

void Tloginfm::closingSteps() {
    Tdmfm* dm = dm_;
    dm->ADOQuery1->close();
    if (host_)
        host_->showAllRecords();
    OperatorSession& session = *session_;
    // A cancelled or failed login still refreshes the host's records above, then asks the host to
    // close the main window.
    if (!session.loggedIn) {
        if (host_)
            host_->closeMainWindow();
        return;
    }
    if (host_)
        host_->operatorLoggedIn(session.userName);
    // Only the super administrator stays unrestricted; every other operator's session is set
    // restricted before its row is written.
    if (!session.isSuperAdministrator())
        session.setRestricted(true);
    // sessionId is passed to the host only after writeSessionRow has been given the session.
    writeSessionRow(session, dm->ADOQuery1);
    if (host_)
        host_->setSessionId(session.sessionId);
}

} // namespace tolvi
