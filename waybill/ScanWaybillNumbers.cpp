/*
 * A modal dialog walks the list's records one at a time so that a barcode scanner can store a
 * waybill number on each. The constructor reads the records once through waybillRecords in list
 * order, builds the widgets and shows the first. The scanner's Enter calls takeNumber, which
 * normalizes the text, skips or stores it, and advances through moveTo and display. store checks,
 * in order, that no other record holds the number, that it fits the courier's rule, and that an
 * existing number may be replaced; then it saves. scanWaybillNumbers runs the dialog and reloads
 * the list only when something was stored.
 */
#include "waybill/ScanWaybillNumbers.h"

#include "data/db/Connection.h"
#include "data/db/Dataset.h"
#include "data/db/DbError.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace tolvi {

namespace {

// A word-wrapped, mouse-selectable label at the given point size, used for the recipient texts
// shown large.
QLabel* bigLabel(QWidget* parent, int pointSize, bool bold) {
    auto* label = new QLabel(parent);
    QFont f = label->font();
    f.setPointSize(pointSize);
    f.setBold(bold);
    label->setFont(f);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// Blank courier text falls back to a generic word for the courier company in the format question.
QString courierName(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral("快递公司") : text.trimmed();
}

} // namespace

QString waybillNumberTakenText(const QString& number, const QString& holderName) {
    return QStringLiteral("运单号 %1 已在记录“%2”上，不能重复使用！").arg(number, holderName);
}

ScanWaybillNumbersWindow::ScanWaybillNumbersWindow(db::Dataset* list, QWidget* parent)
    : QDialog(parent), connection_(list->connection()) {
    setWindowTitle(caption());
    setAccessibleName(caption());
    QList<qint64> ids;
    // A closed list gives no ids, so records_ stays empty and display(0) opens straight on the end
    // screen.
    if (list->isOpen()) {
        ids.reserve(list->recordCount());
        for (int r = 0; r < list->recordCount(); ++r)
            ids.append(list->rowid(r));
    }
    // waybillRecords drops rowids with no row in data, so recordCount() can be smaller than the
    // list's count.
    records_ = waybillRecords(*connection_, ids);

    auto* layout = new QVBoxLayout(this);
    progress_ = new QLabel(this);
    progress_->setAccessibleName(QStringLiteral("进度"));
    layout->addWidget(progress_);
    name_ = bigLabel(this, 28, true);
    name_->setAccessibleName(QStringLiteral("收件人姓名"));
    layout->addWidget(name_);
    mobile_ = bigLabel(this, 16, false);
    mobile_->setAccessibleName(QStringLiteral("收件人手机"));
    layout->addWidget(mobile_);
    address_ = bigLabel(this, 20, false);
    address_->setAccessibleName(QStringLiteral("收件地址"));
    address_->setMinimumHeight(90);
    address_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    layout->addWidget(address_, 1);
    details_ = new QLabel(this);
    details_->setAccessibleName(QStringLiteral("快递方式"));
    layout->addWidget(details_);

    auto* entry = new QHBoxLayout;
    auto* caption = new QLabel(QStringLiteral("运单号(&N)："), this);
    numberEdit_ = new QLineEdit(this);
    QFont f = numberEdit_->font();
    f.setPointSize(16);
    numberEdit_->setFont(f);
    numberEdit_->setAccessibleName(QStringLiteral("运单号："));
    // The buddy makes the caption's Alt+N mnemonic move focus to the number box.
    caption->setBuddy(numberEdit_);
    entry->addWidget(caption);
    entry->addWidget(numberEdit_, 1);
    layout->addLayout(entry);

    message_ = new QLabel(this);
    message_->setWordWrap(true);
    message_->setAccessibleName(QStringLiteral("提示"));
    layout->addWidget(message_);
    layout->addWidget(new QLabel(
        QStringLiteral("扫描或输入运单号后回车保存并转到下一条；不输入直接回车跳过；Esc 结束。"),
        this));

    auto* buttons = new QHBoxLayout;
    previous_ = new QPushButton(QStringLiteral("上一条(&P)"), this);
    next_ = new QPushButton(QStringLiteral("下一条(&S)"), this);
    auto* close = new QPushButton(QStringLiteral("结束"), this);
    for (QPushButton* b : {previous_, next_, close}) {
        // Enter belongs to the scanner: it must never press a button.
        b->setAutoDefault(false);
        b->setDefault(false);
        // The accessible name is the button text without its mnemonic suffix: 上一条(&P) becomes 上一条.
        b->setAccessibleName(
            b->text().remove(QStringLiteral("(&P)")).remove(QStringLiteral("(&S)")));
        buttons->addWidget(b);
    }
    // The stretch sits after the previous and next buttons, pushing 结束 to the right.
    buttons->insertStretch(2);
    layout->addLayout(buttons);

    connect(numberEdit_, &QLineEdit::returnPressed, this, &ScanWaybillNumbersWindow::takeNumber);
    // moveTo clamps current_ ± 1, so pressing at either end stays in range.
    connect(previous_, &QPushButton::clicked, this, [this] { moveTo(current_ - 1); });
    connect(next_, &QPushButton::clicked, this, [this] { moveTo(current_ + 1); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    resize(680, 460);
    display(0);
    numberEdit_->setFocus();
}

void ScanWaybillNumbersWindow::say(const QString& text, bool problem) {
    message_->setStyleSheet(problem ? QStringLiteral("color: #c00000; font-weight: bold;")
                                    : QStringLiteral("color: #006000;"));
    message_->setText(text);
}

void ScanWaybillNumbersWindow::moveTo(int index) {
    // The upper bound is recordCount(), not recordCount() - 1, because index recordCount() is the
    // end screen after the last record.
    display(std::clamp(index, 0, recordCount()));
    numberEdit_->setFocus();
}

void ScanWaybillNumbersWindow::display(int index) {
    current_ = index;
    previous_->setEnabled(current_ > 0);
    // On the end screen, next and the number box are disabled, leaving previous and Esc.
    next_->setEnabled(current_ < recordCount());
    numberEdit_->setEnabled(current_ < recordCount());
    if (current_ >= recordCount()) {
        progress_->setText(QStringLiteral("共 %1 条记录").arg(recordCount()));
        name_->setText(QStringLiteral("已到最后一条记录"));
        mobile_->clear();
        address_->setText(QStringLiteral("按 Esc 结束，或按“上一条”返回。"));
        details_->clear();
        return;
    }
    // Reached only with current_ < recordCount(), so the index is in range.
    const WaybillRecord& r = records_[current_];
    progress_->setText(QStringLiteral("第 %1 条，共 %2 条").arg(current_ + 1).arg(recordCount()));
    name_->setText(r.name);
    mobile_->setText(r.mobile);
    address_->setText(r.address);
    details_->setText(
        QStringLiteral("快递方式：%1　　运单号：%2")
            .arg(r.courierText, r.number.isEmpty() ? QStringLiteral("（无）") : r.number));
}

// Returns true only after the number is saved in data and copied into records_; a refusal or a
// database error leaves both unchanged and is reported in the message line or an error box.
bool ScanWaybillNumbersWindow::store(const QString& number) {
    WaybillRecord& r = records_[current_];
    try {
        // Passing the record's own rowid keeps a number already on this record from counting as
        // taken.
        if (const auto holder = recordHoldingWaybillNumber(*connection_, number, r.rowid)) {
            QApplication::beep();
            say(waybillNumberTakenText(number, holder->name), true);
            return false;
        }
        // The rule comes from the record's courier text; a format problem only warns, and the user
        // may still save, with No as the default.
        const WaybillNumberRule rule = waybillNumberRuleOfText(r.courierText);
        if (const QString problem = waybillNumberProblem(number, rule); !problem.isEmpty()) {
            QApplication::beep();
            if (platform().question(this,
                                    QStringLiteral("运单号 %1 与%2的单号格式不符：%3。\n"
                                                   "仍要保存到记录“%4”吗？")
                                        .arg(number, courierName(r.courierText), problem, r.name),
                                    caption(), MsgButtons::YesNo,
                                    MsgButton::No) != MsgButton::Yes) {
                say(QStringLiteral("未保存运单号 %1：%2。").arg(number, problem), true);
                return false;
            }
        }
        // Replacing a different existing number needs a Yes; takeNumber has already handled the
        // case where the number is the same.
        if (!r.number.isEmpty() &&
            platform().question(this,
                                QStringLiteral("记录“%1”已有运单号 %2，是否改为 %3？")
                                    .arg(r.name, r.number, number),
                                caption(), MsgButtons::YesNo, MsgButton::No) != MsgButton::Yes) {
            say(QStringLiteral("运单号未修改。"), true);
            return false;
        }
        // One assignment, written in its own transaction by saveWaybillNumbers.
        saveWaybillNumbers(*connection_, {{r.rowid, number}});
    } catch (const db::DbError& e) {
        platform().error(this, e.message());
        return false;
    }
    // records_ is updated only after the save succeeds, so the details line and the same-number
    // check see the stored value.
    r.number = number;
    ++stored_;
    say(QStringLiteral("已保存：%1 %2").arg(r.name, number), false);
    return true;
}

void ScanWaybillNumbersWindow::takeNumber() {
    // Normalizing before comparing makes " ab123" equal a stored AB123; the box is cleared first,
    // so the next scan starts empty even when storing fails.
    const QString number = normalizedWaybillNumber(numberEdit_->text());
    numberEdit_->clear();
    // Enter on the end screen does nothing.
    if (current_ >= recordCount())
        return;
    if (number.isEmpty()) {
        message_->clear();
        moveTo(current_ + 1);
        return;
    }
    // The same number again writes nothing and moves on.
    if (number == records_[current_].number) {
        say(QStringLiteral("运单号 %1 已在此记录上。").arg(number), false);
        moveTo(current_ + 1);
        return;
    }
    // On failure the walk stays on this record, so the user can scan again.
    if (store(number))
        moveTo(current_ + 1);
    numberEdit_->setFocus();
}

void scanWaybillNumbers(QWidget* parent, db::Dataset* list,
                        const std::function<void()>& reloadList) {
    if (!list || !list->isOpen() || list->recordCount() == 0) {
        platform().warning(parent, QStringLiteral("列表中没有记录，无法扫描运单号！"),
                           ScanWaybillNumbersWindow::caption());
        return;
    }
    std::unique_ptr<ScanWaybillNumbersWindow> window;
    // The constructor reads the database, so a DbError there is reported and no window opens.
    try {
        window = std::make_unique<ScanWaybillNumbersWindow>(list, parent);
    } catch (const db::DbError& e) {
        platform().error(parent, e.message());
        return;
    }
    window->exec();
    // Reloads only when something was saved and a reload was given; otherwise the list stays as it
    // was.
    if (window->storedCount() > 0 && reloadList)
        reloadList();
}

} // namespace tolvi
