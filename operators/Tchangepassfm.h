/*
 * Declares a widget built on a given data module whose child controls are public fields: an
 * operator chooser, three password boxes, change and quit buttons and a close-when-done check box.
 * Show and close handlers and a private click handler complete it.
 */
#pragma once
// Password change of one operator: old password, new password twice.

#include <QWidget>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace tolvi {

class Tdmfm;

class Tchangepassfm : public QWidget {
    Q_OBJECT
public:
    explicit Tchangepassfm(Tdmfm* dm, QWidget* parent = nullptr);

    QComboBox* operatorBox;
    QLineEdit* oldPasswordBox;
    QLineEdit* newPasswordBox;
    QLineEdit* repeatPasswordBox;
    QPushButton* changeButton;
    QPushButton* quitButton;
    QCheckBox* closeWhenDoneBox;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    Tdmfm* dm_;
    void changeButtonClick();
};

} // namespace tolvi
