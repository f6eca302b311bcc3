/*
 * Eight condition boxes in a group box, each feeding a shipment list filter. conditions() turns
 * every non-empty box into a LIKE clause appended with " and ". conditionChanged fires only on
 * user typing or choosing, and the owner then rebuilds its query from conditions().
 */
#include "shipments/QuickQueryPanel.h"

#include "data/Mylib.h"
#include "platform/FloatingPanel.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace tolvi {

QuickQueryPanel::QuickQueryPanel(QWidget* parent) : QGroupBox(QStringLiteral(" 快速查询"), parent) {
    setAccessibleName(title().trimmed());
    resize(519, 118);
    courier_ = new QComboBox;
    courier_->setEditable(true);
    courier_->setInsertPolicy(QComboBox::NoInsert);
    status_ = new QComboBox;
    status_->setEditable(true);
    status_->setInsertPolicy(QComboBox::NoInsert);
    status_->addItems({QStringLiteral("已打印"), QStringLiteral("未打印")});
    // The status box starts blank, so no status condition applies until one is chosen.
    status_->setCurrentIndex(-1);
    status_->setEditText(QString());
    mobile_ = new QLineEdit;
    name_ = new QLineEdit;
    address_ = new QLineEdit;
    member_ = new QLineEdit;
    order_ = new QLineEdit;
    waybill_ = new QLineEdit;

    placeField(this, QStringLiteral("快递方式："), courier_, 6, 20, 100, 70);
    placeField(this, QStringLiteral("打印状态："), status_, 6, 50, 100, 70);
    placeField(this, QStringLiteral("手机号："), mobile_, 6, 80, 100, 70);
    placeField(this, QStringLiteral("收件人姓名："), name_, 182, 20, 100, 84);
    placeField(this, QStringLiteral("收件地址："), address_, 182, 50, 100, 84);
    placeField(this, QStringLiteral("会员名："), member_, 182, 80, 100, 84);
    placeField(this, QStringLiteral("订单编号："), order_, 372, 20, 80, 60);
    placeField(this, QStringLiteral("运单号："), waybill_, 372, 50, 80, 60);

    // The buttons share the last row so that the waybill number has a box.
    clear_ = new QPushButton(QStringLiteral("清空条件"), this);
    clear_->setGeometry(376, 82, 67, 28);
    all_ = new QPushButton(QStringLiteral("全部记录"), this);
    all_->setGeometry(446, 82, 67, 28);
    for (QPushButton* b : {clear_, all_}) {
        b->setAccessibleName(b->text());
        b->setAutoDefault(false);
    }

    // textEdited, unlike textChanged, does not fire when code sets or clears the text, so emptying
    // boxes from code emits nothing. textActivated covers choosing a list entry.
    for (QLineEdit* e : {mobile_, name_, address_, member_, order_, waybill_})
        connect(e, &QLineEdit::textEdited, this, &QuickQueryPanel::conditionChanged);
    for (QComboBox* c : {courier_, status_}) {
        connect(c->lineEdit(), &QLineEdit::textEdited, this, &QuickQueryPanel::conditionChanged);
        connect(c, &QComboBox::textActivated, this, &QuickQueryPanel::conditionChanged);
    }
}

// Clauses follow the fixed column order d, a, c, j, i, b, g, ydh, not the layout. For example,
// name "x" and status "已打印" give " and a like '%x%' and g like '%已打印%'". No filled box gives an
// empty string. Every clause starts with " and ", so the result must follow an existing condition.
QString QuickQueryPanel::conditions() const {
    QString where;
    const std::pair<QString, QString> boxes[] = {
        {QStringLiteral("d"), courier_->currentText()}, {QStringLiteral("a"), name_->text()},
        {QStringLiteral("c"), address_->text()},        {QStringLiteral("j"), order_->text()},
        {QStringLiteral("i"), member_->text()},         {QStringLiteral("b"), mobile_->text()},
        {QStringLiteral("g"), status_->currentText()},  {QStringLiteral("ydh"), waybill_->text()}};
    for (const auto& [column, text] : boxes)
        if (!text.isEmpty())
            where += QStringLiteral(" and ") + column + QStringLiteral(" like '%") + sqlText(text) +
                     QStringLiteral("%'");
    return where;
}

} // namespace tolvi
