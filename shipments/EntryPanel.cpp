/*
 * Enters and edits one shipment record in a floating panel. openForNew and openForModify fill the
 * fields and choose which save button shows. saveNew appends through appender_, while saveModified
 * writes to the list_ row found by the rowid remembered at opening. Both saves validate first and
 * convert every value through fieldValues before any write, and they cancel the dataset on a
 * failure, so no half-written record is posted. missingDate_ carries from opening to saving the
 * fact that the loaded record had no payment date, which lets an empty date field stay NULL. An
 * event filter limits the keys allowed in quantity and amount, and turns Enter into a move along a
 * fixed chain of fields ending on the visible save button.
 */
#include "shipments/EntryPanel.h"

#include "data/Mylib.h"
#include "data/db/Dataset.h"
#include "platform/Platform.h"
#include "ui/MylibForms.h"

#include <QComboBox>
#include <QDate>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <cmath>

namespace tolvi {
namespace {

// Fields placed at y 184 and below lie beyond the collapsed height, so only the expanded panel
// shows the goods part.
constexpr int kCollapsedHeight = 175;
constexpr int kExpandedHeight = 320;

// Covers both the main Return key and the keypad Enter.
bool isEnter(const QKeyEvent* k) {
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

} // namespace

// Trims the text and converts it in the C locale, so only a point separates decimals. For example,
// " 12.5 " gives 12.5, while "", "1,5" and "1.2.3" raise DbError.
double textToFloat(const QString& text) {
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    // "inf" and "nan" convert but are no amount or quantity.
    if (!ok || !std::isfinite(v))
        throw db::DbError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return v;
}

QString textToDate(const QString& text) {
    // The pattern takes one to four year digits and one or two digits each for month and day, with
    // blanks allowed around the whole text.
    static const QRegularExpression re(QStringLiteral(R"(^\s*(\d{1,4})-(\d{1,2})-(\d{1,2})\s*$)"));
    const auto m = re.match(text);
    // A text that matches can still fail: day 30 in month 2 and year 0 both make an invalid QDate.
    // A one-digit month or day gains its leading zero in the result.
    const QDate d = m.hasMatch()
                        ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt())
                        : QDate();
    if (!d.isValid())
        throw db::DbError(QStringLiteral("'%1' is not a valid date").arg(text));
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

EntryPanel::EntryPanel(db::Dataset* list, db::Dataset* appender, Queries queries, QWidget* parent)
    : FloatingPanel(parent), list_(list), appender_(appender), queries_(std::move(queries)) {
    setAccessibleName(QStringLiteral("记录编辑"));
    name_ = new QLineEdit;
    mobile_ = new QLineEdit;
    address_ = new QLineEdit;
    date_ = new QLineEdit;
    // Mask blanks are spaces, so an empty field reads as four spaces, a dash, two spaces, a dash
    // and two spaces; dateIsEmpty relies on that.
    date_->setInputMask(QStringLiteral("0000-00-00; "));
    courier_ = new QComboBox;
    courier_->setEditable(true);
    courier_->setInsertPolicy(QComboBox::NoInsert);
    status_ = new QComboBox;
    status_->setEditable(true);
    status_->setInsertPolicy(QComboBox::NoInsert);
    status_->addItems({QStringLiteral("未打印"), QStringLiteral("已打印")});
    // A new record starts with the first status.
    status_->setCurrentIndex(0);
    goods_ = new QLineEdit;
    amount_ = new QLineEdit(QStringLiteral("0"));
    member_ = new QLineEdit;
    quantity_ = new QLineEdit(QStringLiteral("1"));
    order_ = new QLineEdit;
    remarks_ = new QLineEdit;
    waybill_ = new QLineEdit;

    placeField(this, QStringLiteral("收件人姓名："), name_, 8, 24, 96);
    placeField(this, QStringLiteral("收件人手机："), mobile_, 196, 24, 96);
    placeField(this, QStringLiteral("收件地址："), address_, 8, 54, 316);
    placeField(this, QStringLiteral("付款日期："), date_, 8, 84, 96);
    placeField(this, QStringLiteral("快递方式："), courier_, 196, 84, 116);
    placeField(this, QStringLiteral("打印状态："), status_, 8, 114, 96);
    placeField(this, QStringLiteral("商品名称："), goods_, 8, 184, 160);
    placeField(this, QStringLiteral("销售金额："), amount_, 264, 184, 80);
    placeField(this, QStringLiteral("买家会员名："), member_, 8, 214, 160);
    placeField(this, QStringLiteral(" 数 量："), quantity_, 264, 214, 80);
    placeField(this, QStringLiteral("订单编号："), order_, 8, 244, 160);
    placeField(this, QStringLiteral("备 注："), remarks_, 264, 244, 160);
    placeField(this, QStringLiteral("运单号："), waybill_, 8, 274, 160);

    newButton_ = new QPushButton(QStringLiteral("新 建"), this);
    newButton_->setGeometry(470, 30, 84, 40);
    modifyButton_ = new QPushButton(QStringLiteral("修 改"), this);
    modifyButton_->setGeometry(470, 80, 84, 40);
    more_ = new QPushButton(QStringLiteral("更多.."), this);
    more_->setGeometry(196, 114, 70, 24);
    clearAll_ = new QPushButton(QStringLiteral("全部清空"), this);
    clearAll_->setGeometry(470, 280, 84, 28);
    // With autoDefault off, a focused button ignores Enter by itself. For the two save buttons,
    // the event filter clicks them instead.
    for (QPushButton* b : {newButton_, modifyButton_, more_, clearAll_}) {
        b->setAccessibleName(b->text());
        b->setAutoDefault(false);
    }
    // Each opening shows the matching save button.
    newButton_->hide();
    modifyButton_->hide();

    resize(569, kCollapsedHeight);
    move(192, 91);

    connect(newButton_, &QPushButton::clicked, this, &EntryPanel::saveNew);
    connect(modifyButton_, &QPushButton::clicked, this, &EntryPanel::saveModified);
    connect(more_, &QPushButton::clicked, this, &EntryPanel::toggleExpanded);
    connect(clearAll_, &QPushButton::clicked, this, &EntryPanel::clearPanel);
    connect(this, &FloatingPanel::closeClicked, this, &EntryPanel::closePanel);

    // Comboboxes are watched together with their line edits, because the focus may sit on either.
    // goods_, member_ and order_ are not watched, so Enter there gets no special handling.
    for (QWidget* w : std::initializer_list<QWidget*>{
             name_, mobile_, address_, date_, courier_, courier_->lineEdit(), status_,
             status_->lineEdit(), quantity_, amount_, remarks_, waybill_, newButton_,
             modifyButton_})
        w->installEventFilter(this);
    // Tab follows the layout row by row, including the fields that the Enter chain skips.
    setTabOrder(name_, mobile_);
    setTabOrder(mobile_, address_);
    setTabOrder(address_, date_);
    setTabOrder(date_, courier_);
    setTabOrder(courier_, status_);
    setTabOrder(status_, goods_);
    setTabOrder(goods_, amount_);
    setTabOrder(amount_, member_);
    setTabOrder(member_, quantity_);
    setTabOrder(quantity_, order_);
    setTabOrder(order_, remarks_);
    setTabOrder(remarks_, waybill_);
    setDateToNow();
    hide(); // shown only when called
}

// Keeps the typed courier across the refill. Index -1 selects no list entry before the text is
// restored.
void EntryPanel::setCourierNames(const QStringList& names) {
    const QString text = courier_->currentText();
    courier_->clear();
    courier_->addItems(names);
    courier_->setCurrentIndex(-1);
    courier_->setEditText(text);
}

bool EntryPanel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return FloatingPanel::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    // For example, "5" and "." get in and "a" is dropped. Text arriving another way, such as a
    // paste, is checked by textToFloat when saving.
    if ((watched == quantity_ || watched == amount_) && !isEnter(key)) {
        // Editing keys (arrows, Home, End, Delete, Backspace, Ctrl+A, …) pass;
        // of the characters typed only digits and the point get in.
        const QString t = key->text();
        // Keys with Ctrl or Alt do not count as characters, so shortcuts pass.
        const bool character = !t.isEmpty() && t.at(0).isPrint() &&
                               !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (character &&
            !(t.size() == 1 && ((t.at(0) >= QLatin1Char('0') && t.at(0) <= QLatin1Char('9')) ||
                                t.at(0) == QLatin1Char('.'))))
            return true;
        return FloatingPanel::eventFilter(watched, event);
    }
    if (!isEnter(key))
        return FloatingPanel::eventFilter(watched, event);
    // Enter on a focused save button saves, as a click would.
    if (watched == newButton_ || watched == modifyButton_) {
        auto* button = static_cast<QPushButton*>(watched);
        if (button->isVisible() && button->isEnabled())
            button->click();
        // Enter is consumed even when the button is hidden or disabled.
        return true;
    }
    // An editable box gets its keys through its line edit or itself,
    // depending on which holds the focus.
    QWidget* next = nullptr;
    if (watched == name_)
        next = mobile_;
    else if (watched == mobile_)
        next = address_;
    else if (watched == address_)
        next = date_;
    else if (watched == date_)
        next = courier_;
    else if (watched == courier_ || watched == courier_->lineEdit())
        next = status_;
    else if (watched == status_ || watched == status_->lineEdit())
        // expanded, the goods part's own chain follows; collapsed, the save
        next = isExpanded() ? static_cast<QWidget*>(quantity_) : saveButton();
    else if (watched == quantity_)
        next = amount_;
    else if (watched == amount_)
        next = remarks_;
    else if (watched == remarks_)
        next = waybill_;
    else if (watched == waybill_)
        next = saveButton();
    // Any other watched widget falls back to the default handling.
    if (next) {
        next->setFocus(Qt::TabFocusReason);
        return true;
    }
    return FloatingPanel::eventFilter(watched, event);
}

QPushButton* EntryPanel::saveButton() const {
    // When neither button is visible, this returns modifyButton_, and the eventFilter branch for
    // the save buttons ignores a hidden one.
    return newButton_->isVisible() ? newButton_ : modifyButton_;
}

// Only the mask's dashes and blanks count as empty. A field holding just a year counts as filled,
// and textToDate then rejects it when saving.
bool EntryPanel::dateIsEmpty() const {
    QString digits = date_->text();
    digits.remove(QLatin1Char('-'));
    return digits.trimmed().isEmpty();
}

void EntryPanel::refillEmptyDate() {
    // A hidden panel is refilled even after loading a dateless record, but a visible one showing
    // that record keeps its date empty.
    if (dateIsEmpty() && !(missingDate_ && isVisible()))
        setDateToNow();
}

void EntryPanel::setDateToNow() {
    date_->setText(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
}

bool EntryPanel::isExpanded() const {
    return height() > kCollapsedHeight;
}

void EntryPanel::toggleExpanded() {
    resize(width(), isExpanded() ? kCollapsedHeight : kExpandedHeight);
}

// clearPanel leaves the courier, status and date as they were. The courier comes from the owner
// when that query is set, and clearing missingDate_ makes the date required again.
void EntryPanel::openForNew() {
    show();
    raise();
    if (queries_.defaultCourier)
        courier_->setEditText(queries_.defaultCourier());
    clearPanel();
    missingDate_ = false;
    modifyButton_->hide();
    newButton_->show();
    name_->setFocus();
}

// The rowid is remembered for the current row before checking its name, so saveModified can find
// the row after the list moves. A row with an empty "a" loads nothing. A double-click on such a
// row only shows the modify button, and a pop-up call does nothing.
void EntryPanel::openForModify(bool fromPopup) {
    runCommand(window(), [&] {
        if (!list_->isOpen() || list_->recNo() < 0)
            return;
        modifyRowid_ = list_->rowid(list_->recNo());
        if (!list_->fieldByName(QStringLiteral("a")).asString().isEmpty()) {
            show();
            raise();
            auto text = [&](const char* f) {
                return list_->fieldByName(QString::fromLatin1(f)).asString();
            };
            courier_->setEditText(text("d"));
            status_->setEditText(text("g"));
            // A stored payment time shows as its date part in the date field;
            // a record without one keeps it empty, and NULL, unless one is typed.
            missingDate_ = list_->fieldByName(QStringLiteral("day1")).isNull();
            // Keeps the first ten characters of the stored text, its "yyyy-MM-dd" part.
            date_->setText(text("day1").left(10));
            name_->setText(text("a"));
            mobile_->setText(text("b"));
            address_->setText(text("c"));
            quantity_->setText(text("1"));
            amount_->setText(text("2"));
            remarks_->setText(text("z"));
            member_->setText(text("i"));
            order_->setText(text("j"));
            waybill_->setText(text("ydh"));
            goods_->setText(text("h"));
            modifyButton_->show();
            modifyButton_->setEnabled(true);
            if (fromPopup)
                newButton_->hide();
        } else if (!fromPopup) {
            modifyButton_->show();
            modifyButton_->setEnabled(true);
        }
    });
}

// Checks run in this order and the first failure reports alone. An empty date passes only when
// modifying a record that was loaded without one.
bool EntryPanel::checkInputs(bool modifying) {
    if (!requireComboText(courier_, QStringLiteral("默认快递必须输入！")) ||
        !requireComboText(status_, QStringLiteral("打印状态必须输入！")) ||
        !requireEditText(name_, QStringLiteral("收件人姓名必须输入！")) ||
        !requireEditText(mobile_, QStringLiteral("收件人手机必须输入！")) ||
        !requireEditText(address_, QStringLiteral("收件人地址必须输入！")))
        return false;
    if (dateIsEmpty() && !(modifying && missingDate_)) {
        platform().information(window(), QStringLiteral("日期必须输入"));
        return false;
    }
    return true;
}

// Both numbers are converted before anything else, so "abc" in quantity raises before any
// setValue. The date is NULL only for a dateless loaded record whose field is still empty; any
// typed date must pass textToDate.
QList<std::pair<QString, QVariant>> EntryPanel::fieldValues(bool modifying) const {
    const double quantity = textToFloat(quantity_->text());
    const double amount = textToFloat(amount_->text());
    const QString waybill = trimBlanksAndControls(waybill_->text());
    const QVariant day = modifying && missingDate_ && dateIsEmpty()
                             ? QVariant()
                             : QVariant(textToDate(date_->text()));
    return {{QStringLiteral("d"), trimBlanksAndControls(courier_->currentText())},
            {QStringLiteral("g"), trimBlanksAndControls(status_->currentText())},
            {QStringLiteral("day1"), day},
            {QStringLiteral("a"), trimBlanksAndControls(name_->text())},
            {QStringLiteral("b"), trimBlanksAndControls(mobile_->text())},
            {QStringLiteral("c"), trimBlanksAndControls(address_->text())},
            {QStringLiteral("1"), quantity},
            {QStringLiteral("2"), amount},
            {QStringLiteral("z"), trimBlanksAndControls(remarks_->text())},
            {QStringLiteral("h"), trimBlanksAndControls(goods_->text())},
            {QStringLiteral("i"), trimBlanksAndControls(member_->text())},
            {QStringLiteral("j"), trimBlanksAndControls(order_->text())},
            // No number stays NULL, the way the numbering commands look for it.
            {QStringLiteral("ydh"), waybill.isEmpty() ? QVariant() : QVariant(waybill)}};
}

void EntryPanel::saveNew() {
    if (!checkInputs(false))
        return;
    // fieldValues runs before append, so a conversion error leaves no started row behind.
    runCommand(window(), [&] {
        const auto values = fieldValues(false);
        if (!appender_->isOpen())
            appender_->open();
        appender_->append();
        try {
            for (const auto& [field, value] : values)
                appender_->setValue(field, value);
            appender_->post();
        } catch (...) {
            // Discards the half-filled appended row before the error goes on to runCommand.
            appender_->cancel();
            throw;
        }
        Q_EMIT successTip(QStringLiteral("新建记录成功..."));
        // The panel stays open and emptied for the next entry, and the modify button is disabled.
        clearPanel();
        Q_EMIT listReloadRequested();
        modifyButton_->setEnabled(false);
    });
}

void EntryPanel::saveModified() {
    if (!checkInputs(true))
        return;
    runCommand(window(), [&] {
        const auto values = fieldValues(true);
        int row = -1;
        // Searches by rowid rather than by position, because the list may have been reloaded or
        // re-sorted since opening. A row that is gone raises an error instead of overwriting
        // another record.
        for (int i = 0; i < list_->recordCount(); ++i)
            if (list_->rowid(i) == modifyRowid_) {
                row = i;
                break;
            }
        if (row < 0)
            throw db::DbError(QStringLiteral("要修改的记录已不在列表中，请重新选择。"));
        list_->moveTo(row);
        list_->edit();
        try {
            for (const auto& [field, value] : values)
                list_->setValue(field, value);
            list_->post();
        } catch (...) {
            list_->cancel();
            throw;
        }
        Q_EMIT listReloadRequested();
        hide();
        Q_EMIT successTip(QStringLiteral("修改记录成功..."));
        clearPanel();
        modifyButton_->setEnabled(false);
        missingDate_ = false;
    });
}

void EntryPanel::deleteSelected() {
    // Cancel is the default, so Enter on the question deletes nothing.
    if (platform().question(window(), QStringLiteral("你真的要删除选中资料吗？"),
                            QStringLiteral("警告！"), MsgButtons::OkCancel, MsgButton::Cancel,
                            MsgIcon::Warning) != MsgButton::Ok)
        return;
    runCommand(window(), [&] {
        // With no selection query set, or nothing selected, the command returns after the
        // confirmation.
        const QList<int> rows = queries_.selectedRows ? queries_.selectedRows() : QList<int>{};
        if (rows.isEmpty())
            return;
        // One transaction and one reload of the grid, whatever the count;
        // a long run shows its progress after a second.
        QProgressDialog progress(QStringLiteral("正在删除选中的记录..."), QString(), 0,
                                 int(rows.size()), window());
        progress.setWindowTitle(QStringLiteral("删除记录"));
        progress.setWindowModality(Qt::WindowModal);
        progress.setMinimumDuration(1000);
        // Without this, reaching the maximum would reset the dialog before close.
        progress.setAutoReset(false);
        const int deleted = list_->deleteRows(rows, [&](int done) { progress.setValue(done); });
        progress.close();
        // The tip appears only if deleteRows reports at least one deleted row.
        if (deleted > 0)
            Q_EMIT successTip(QStringLiteral("删除记录成功..."));
    });
}

// Restores the default quantity and amount. Courier, status and date stay as they are.
void EntryPanel::clearPanel() {
    quantity_->setText(QStringLiteral("1"));
    amount_->setText(QStringLiteral("0"));
    for (QLineEdit* e : {name_, mobile_, address_, goods_, remarks_, member_, order_, waybill_})
        e->clear();
}

// Unlike clearPanel, also forgets the dateless state and disables modify, so the next opening
// starts fresh.
void EntryPanel::closePanel() {
    hide();
    clearPanel();
    missingDate_ = false;
    modifyButton_->setEnabled(false);
}

} // namespace tolvi
