/*
 * Builds the fixed-size stock-in dialog: four read-only labels show the goods record, three boxes
 * take the numbers, and confirm hands their texts to StockIn::parse. The event filter catches
 * Enter in a box and walks the focus from quantity to unit price to suggested price, confirming
 * from the last one; the buttons never act as default. entry() holds a checked value only after
 * confirm has accepted.
 */
#include "sales/StockInDialog.h"

#include "platform/FloatingPanel.h"
#include "platform/Platform.h"
#include "sales/SalesPanel.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace tolvi {

StockInDialog::StockInDialog(const GoodsRecord& goods, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("商品入库"));
    setAccessibleName(QStringLiteral("商品入库"));
    setFixedSize(360, 266);

    const auto shown = [this](const QString& caption, const QString& text, int y) {
        auto* value = new QLabel(text);
        value->setTextInteractionFlags(Qt::TextSelectableByMouse);
        placeField(this, caption, value, 16, y, 240, 96);
    };
    shown(QStringLiteral("商品名称："), goods.name, 12);
    shown(QStringLiteral("规格型号："), goods.model, 36);
    shown(QStringLiteral("商品编码："), goods.code, 60);
    shown(QStringLiteral("现有库存："), goods.stockQuantity, 84);

    quantity_ = new QLineEdit;
    placeField(this, QStringLiteral("入库数量："), quantity_, 16, 116, 120, 96);
    unitPrice_ = new QLineEdit;
    placeField(this, QStringLiteral("进货单价："), unitPrice_, 16, 146, 120, 96);
    // The box starts with the record's current suggested price, so leaving it unchanged still
    // makes book rewrite [4] with that same value.
    suggested_ = new QLineEdit(goods.suggestedPrice);
    placeField(this, QStringLiteral("建议销售价："), suggested_, 16, 176, 120, 96);
    auto* note = new QLabel(QStringLiteral("可不填"), this);
    note->setGeometry(238, 176, 100, 22);
    // Digits and the point only, also when pasted.
    auto* numbers =
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this);
    // The validator keeps out minus signs and letters; parse still decides whether the text is a
    // number.
    for (QLineEdit* box : {quantity_, unitPrice_, suggested_}) {
        box->setValidator(numbers);
        box->installEventFilter(this);
    }

    ok_ = new QPushButton(QStringLiteral("确 定"), this);
    ok_->setGeometry(90, 220, 80, 28);
    cancel_ = new QPushButton(QStringLiteral("取 消"), this);
    cancel_->setGeometry(190, 220, 80, 28);
    for (QPushButton* b : {ok_, cancel_}) {
        b->setAccessibleName(b->text());
        // Enter in a box must not reach a button by default.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(ok_, &QPushButton::clicked, this, &StockInDialog::confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    quantity_->setFocus();
}

void StockInDialog::confirm() {
    StockInProblem problem;
    const auto entry =
        StockIn::parse(quantity_->text(), unitPrice_->text(), suggested_->text(), &problem);
    if (!entry) {
        QLineEdit* const boxes[] = {quantity_, unitPrice_, suggested_};
        // Indexes by the enum's value, so the order Quantity, UnitPrice, Suggested must match this
        // array.
        QLineEdit* at = boxes[problem.field];
        platform().warning(this, problem.message);
        at->setFocus();
        // Selecting the bad text lets the seller retype it at once.
        at->selectAll();
        return;
    }
    entry_ = *entry;
    accept();
}

bool StockInDialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (watched == quantity_)
                unitPrice_->setFocus(Qt::TabFocusReason);
            else if (watched == unitPrice_)
                suggested_->setFocus(Qt::TabFocusReason);
            else if (watched == suggested_)
                confirm();
            // Consuming the key keeps it from the box and the dialog, so Enter triggers no other
            // default handling.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace tolvi
