/*
 * Declares the login dialog, built on a data module, an OperatorSession it fills in and a
 * LoginHost that may be null. Read-only accessors expose its name box, password box and login
 * button.
 */
#pragma once
// The login window: an operator chooses a name, types the password and logs in.

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tolvi {

class LoginHost;
class OperatorSession;
class Tdmfm;

class Tloginfm : public QDialog {
    Q_OBJECT
public:
    Tloginfm(Tdmfm* dm, OperatorSession* session, LoginHost* host, QWidget* parent = nullptr);

    QComboBox* userBox() const { return userBox_; }
    QLineEdit* passwordBox() const { return passwordBox_; }
    QPushButton* loginButton() const { return loginButton_; }

    // "登 录"
    void Button1Click();

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Tdmfm* dm_;
    OperatorSession* session_;
    void prepare();
    void closingSteps();

    // May be null; every use in the dialog checks it first.
    LoginHost* host_;
    QComboBox* userBox_;
    QLineEdit* passwordBox_;
    QLabel* hint_;
    QPushButton* loginButton_;
    // Set by done and cleared by showEvent.
    bool closing_ = false;
};

} // namespace tolvi
