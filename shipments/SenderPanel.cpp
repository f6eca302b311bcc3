/*
 * Edits the sender profile in a floating panel. loadSenderProfile fills the fields from the first
 * row of post through reader_, and saveSenderProfile writes them to the first row of writer_,
 * appending one when it is empty. A red hint beside the name and mobile rows is recomputed from
 * name and address through senderCutHint and forms_. The getters return the fields' current text,
 * saved or not, and closing only hides the panel.
 */
#include "shipments/SenderPanel.h"

#include "data/Mylib.h"
#include "data/db/Dataset.h"
#include "platform/Icons.h"
#include "ui/MylibForms.h"
#include "waybill/RunChecks.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace tolvi {

SenderPanel::SenderPanel(db::Dataset* reader, db::Dataset* writer, const WaybillForms& forms,
                         std::function<void(const QString&)> showSuccessTip, QWidget* parent)
    : FloatingPanel(parent), reader_(reader), writer_(writer), forms_(forms),
      showSuccessTip_(std::move(showSuccessTip)) {
    setAccessibleName(QStringLiteral("寄件人信息"));
    auto* title = new QLabel(QStringLiteral("寄件人信息设置"), this);
    title->setGeometry(12, 6, 200, 20);
    QFont f = title->font();
    f.setBold(true);
    title->setFont(f);
    name_ = new QLineEdit;
    mobile_ = new QLineEdit;
    address_ = new QLineEdit;
    courier_ = new QComboBox;
    courier_->setEditable(true);
    courier_->setInsertPolicy(QComboBox::NoInsert);
    placeField(this, QStringLiteral("寄件人姓名："), name_, 12, 36, 96);
    placeField(this, QStringLiteral("寄件人手机："), mobile_, 12, 68, 96);
    placeField(this, QStringLiteral("寄件地址："), address_, 12, 100, 316);
    placeField(this, QStringLiteral("默认快递："), courier_, 12, 132, 91);
    // Beside the name and mobile rows, which leave the panel's right half free.
    cutHint_ = new QLabel(this);
    cutHint_->setGeometry(200, 36, 255, 54);
    cutHint_->setWordWrap(true);
    cutHint_->setStyleSheet(QStringLiteral("color: #c00000;"));
    connect(name_, &QLineEdit::textChanged, this, &SenderPanel::updateCutHint);
    connect(address_, &QLineEdit::textChanged, this, &SenderPanel::updateCutHint);
    save_ = new QPushButton(this);
    // Centres the save button horizontally at x 167, with its bottom 8 pixels above the panel's
    // 217-pixel bottom edge.
    save_->setGeometry((465 - 130) / 2, 217 - 36 - 8, 130, 36);
    save_->setIcon(
        QIcon(captionPicture(QStringLiteral("保存设置"), QColor(40, 120, 200), QSize(126, 32))));
    save_->setIconSize(QSize(126, 32));
    save_->setFlat(true);
    save_->setAccessibleName(QStringLiteral("保存设置"));
    save_->setToolTip(QStringLiteral("保存寄件人信息"));
    save_->setCursor(Qt::PointingHandCursor);
    save_->setAutoDefault(false);
    resize(465, 217);
    move(232, 208);
    connect(save_, &QPushButton::clicked, this, &SenderPanel::saveSenderProfile);
    // Unsaved edits stay in the fields: other commands use them as typed.
    connect(this, &FloatingPanel::closeClicked, this, &QWidget::hide);
    hide(); // shown only when called
}

void SenderPanel::setCourierNames(const QStringList& names) {
    const QString text = courier_->currentText();
    courier_->clear();
    courier_->addItems(names);
    courier_->setCurrentIndex(-1);
    courier_->setEditText(text);
}

// An empty result empties all four fields. Otherwise the values come from the current record right
// after opening.
void SenderPanel::loadSenderProfile() {
    openQuery(reader_, QStringLiteral("select * from post"));
    QString a, b, c, d;
    if (reader_->recordCount() > 0) {
        a = reader_->fieldByName(QStringLiteral("a")).asString();
        b = reader_->fieldByName(QStringLiteral("b")).asString();
        c = reader_->fieldByName(QStringLiteral("c")).asString();
        d = reader_->fieldByName(QStringLiteral("d")).asString();
    }
    name_->setText(a);
    mobile_->setText(b);
    address_->setText(c);
    courier_->setEditText(d);
}

void SenderPanel::saveSenderProfile() {
    // Checks run in this order: courier, name, mobile, address. The first empty one reports and
    // stops the save.
    if (!requireComboText(courier_, QStringLiteral("默认快递必须输入！")) ||
        !requireEditText(name_, QStringLiteral("寄件人姓名必须输入！")) ||
        !requireEditText(mobile_, QStringLiteral("寄件人手机必须输入！")) ||
        !requireEditText(address_, QStringLiteral("寄件地址必须输入！")))
        return;
    runCommand(window(), [&] {
        // An empty dataset gets a new row. Otherwise only the first row is edited and other rows
        // are left alone.
        writer_->open();
        if (writer_->recordCount() == 0) {
            writer_->append();
        } else {
            writer_->first();
            writer_->edit();
        }
        try {
            writer_->setValue(QStringLiteral("a"), trimBlanksAndControls(name_->text()));
            writer_->setValue(QStringLiteral("b"), trimBlanksAndControls(mobile_->text()));
            writer_->setValue(QStringLiteral("c"), trimBlanksAndControls(address_->text()));
            writer_->setValue(QStringLiteral("d"), trimBlanksAndControls(courier_->currentText()));
            writer_->post();
        } catch (...) {
            // Cancels the append or edit so no partial profile is posted, then passes the error on
            // to runCommand.
            writer_->cancel();
            throw;
        }
        // The tip callback is optional. The panel hides only after a successful post.
        if (showSuccessTip_)
            showSuccessTip_(QStringLiteral("寄件人设置成功.."));
        hide();
    });
}

void SenderPanel::updateCutHint() {
    // Runs on every change of name or address. The accessible name mirrors the hint so screen
    // readers announce it.
    const QString hint = senderCutHint(forms_, name_->text(), address_->text());
    cutHint_->setText(hint);
    cutHint_->setAccessibleName(hint);
}

QString SenderPanel::senderName() const {
    return name_->text();
}
QString SenderPanel::senderMobile() const {
    return mobile_->text();
}
QString SenderPanel::senderAddress() const {
    return address_->text();
}
QString SenderPanel::defaultCourier() const {
    return courier_->currentText();
}

} // namespace tolvi
