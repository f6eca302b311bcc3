/*
 * Moves one sale between the sales detail dataset's current row and this panel. openFor copies the
 * row's fields into the labels and edits and shows either the modify or the delete button. modify
 * writes the debt and customer fields back to the row through edit and post. saleToReturn packs
 * the shown values, plus the unseen in-stock date and purchase price, for the return. modify and
 * saleToReturn read what the last openFor filled in, so openFor has to run first.
 */
#include "sales/SalesRecordPanel.h"

#include "data/Mylib.h"
#include "data/db/Dataset.h"
#include "sales/XstjNumbers.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace tolvi::xstj {

SalesRecordPanel::SalesRecordPanel(QWidget* parent) : XstjPanelFrame(parent) {
    setFixedSize(505, 273);
    setAccessibleName(QStringLiteral("销售记录"));
    name_ = new QLabel(this);
    name_->setGeometry(20, 8, 440, 24);
    QFont big = name_->font();
    big.setBold(true);
    // A font set in pixels has no point size (-1).
    if (big.pointSizeF() > 0)
        big.setPointSizeF(big.pointSizeF() + 3);
    else
        big.setPixelSize(big.pixelSize() + 4);
    name_->setFont(big);
    name_->setAccessibleName(QStringLiteral("商品名称"));
    spec_ = value(10, 40, QStringLiteral("规格型号："));
    code_ = value(250, 40, QStringLiteral("商品编码："));
    category_ = value(10, 66, QStringLiteral("类 别："));
    saleDate_ = value(250, 66, QStringLiteral("销售日期："));
    price_ = value(10, 92, QStringLiteral("销售单价："));
    quantity_ = value(250, 92, QStringLiteral("销售数量："));
    amount_ = value(10, 118, QStringLiteral("销售金额："));

    debt_ = new QLineEdit;
    placeCaptioned(this, QStringLiteral("欠款金额："), debt_, 250, 118, 100, 80);
    // Digits and the point only; Backspace and Enter still work.
    debt_->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), debt_));
    auto* note = new QLabel(QStringLiteral("不欠款填0"), this);
    note->setGeometry(434, 118, 66, 22);
    customerNumber_ = new QLineEdit;
    placeCaptioned(this, QStringLiteral("客户编号："), customerNumber_, 10, 150, 150, 80);
    customerName_ = new QLineEdit;
    placeCaptioned(this, QStringLiteral("客户名称："), customerName_, 250, 150, 160, 80);
    contact_ = new QLineEdit;
    placeCaptioned(this, QStringLiteral("联系方式："), contact_, 10, 178, 150, 80);
    address_ = new QLineEdit;
    placeCaptioned(this, QStringLiteral("地 址："), address_, 250, 178, 160, 80);
    remark_ = new QLineEdit;
    placeCaptioned(this, QStringLiteral("备 注："), remark_, 10, 206, 400, 80);
    // Enter walks the editable fields in their reading order, then to the
    // button of the mode.
    const QList<QLineEdit*> chain{debt_,    customerNumber_, customerName_,
                                  contact_, address_,        remark_};
    // Links each field to the next, giving five connections for six fields; the last field,
    // remark_, is handled separately below.
    for (int i = 0; i + 1 < chain.size(); ++i)
        connect(chain[i], &QLineEdit::returnPressed, chain[i + 1],
                [next = chain[i + 1]] { next->setFocus(Qt::TabFocusReason); });
    // The lambda reads modify_ and delete_ only when Enter is pressed, so creating them below is
    // fine. Both buttons share one geometry, and only the one openFor made visible takes focus; if
    // modify_ is hidden, focus goes to delete_.
    connect(remark_, &QLineEdit::returnPressed, this,
            [this] { (modify_->isVisible() ? modify_ : delete_)->setFocus(Qt::TabFocusReason); });

    modify_ = new QPushButton(QStringLiteral("修 改"), this);
    modify_->setGeometry(200, 238, 100, 28);
    delete_ = new QPushButton(QStringLiteral("删 除"), this);
    delete_->setGeometry(200, 238, 100, 28);
    for (QPushButton* b : {modify_, delete_})
        b->setAccessibleName(b->text());
    // Stays hidden until openFor shows it.
    hide();
}

// Each value label sits beside an 80-pixel caption; its width defaults to 150.
QLabel* SalesRecordPanel::value(int x, int y, const QString& caption, int width) {
    auto* v = new QLabel;
    placeCaptioned(this, caption, v, x, y, width, 80);
    return v;
}

QString SalesRecordPanel::shownName() const {
    return name_->text();
}

bool SalesRecordPanel::openFor(Mode mode, const db::Dataset& detail) {
    // Rejects a dataset with no current row (recNo -1) or a row whose name field "a" is empty.
    if (detail.recNo() < 0 || detail.fieldByName(QStringLiteral("a")).asString().isEmpty())
        return false;
    const auto text = [&detail](const char* field) {
        return detail.fieldByName(QString::fromLatin1(field)).asString();
    };
    show();
    raise();
    modify_->setVisible(mode == Mode::Modify);
    delete_->setVisible(mode == Mode::Delete);
    name_->setText(text("a"));
    spec_->setText(text("b"));
    code_->setText(text("c"));
    category_->setText(text("d"));
    price_->setText(text("2"));
    quantity_->setText(text("3"));
    amount_->setText(text("4"));
    debt_->setText(text("6"));
    saleDate_->setText(text("day1"));
    inStockDate_ = text("day2");
    customerNumber_->setText(text("z"));
    // Modify loads the customer name. Delete instead keeps the purchase price from field "1" for
    // saleToReturn and leaves customerName_ holding its earlier text.
    if (mode == Mode::Modify)
        customerName_->setText(text("g"));
    else
        purchasePrice_ = text("1");
    address_->setText(text("h"));
    contact_->setText(text("i"));
    remark_->setText(text("j"));
    return true;
}

void SalesRecordPanel::clearValues() {
    // Only the shown labels and five customer edits are cleared; debt_, purchasePrice_ and
    // inStockDate_ keep their values.
    for (QLabel* l : {name_, spec_, code_, category_, price_, quantity_, amount_, saleDate_})
        l->clear();
    for (QLineEdit* e : {customerNumber_, customerName_, contact_, address_, remark_})
        e->clear();
}

void SalesRecordPanel::modify(db::Dataset* detail) const {
    // A closed or empty dataset gets no write.
    if (!detail->isOpen() || detail->recordCount() == 0)
        return;
    // Parsed first, so a debt that is no number writes nothing.
    const double debt = parseNumber(debt_->text());
    // Overwrites the dataset's current row, which should still be the row openFor read, with the
    // trimmed texts.
    detail->edit();
    detail->setValue(QStringLiteral("6"), debt);
    detail->setValue(QStringLiteral("z"), customerNumber_->text().trimmed());
    detail->setValue(QStringLiteral("g"), customerName_->text().trimmed());
    detail->setValue(QStringLiteral("h"), address_->text().trimmed());
    detail->setValue(QStringLiteral("i"), contact_->text().trimmed());
    detail->setValue(QStringLiteral("j"), remark_->text().trimmed());
    detail->post();
}

ReturnedSale SalesRecordPanel::saleToReturn() const {
    // The braced initializer fills ReturnedSale by position, so this order must follow its member
    // order.
    return {name_->text(), spec_->text(),     code_->text(),   category_->text(),
            inStockDate_,  quantity_->text(), amount_->text(), purchasePrice_};
}

} // namespace tolvi::xstj
