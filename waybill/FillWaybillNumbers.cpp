/*
 * Shows a modal table of the chosen records in print order, proposes a waybill number for each
 * from the first number the seller types, and writes the result to the database. The courier,
 * given or read from the first record's courier text, picks the numbering rule and the name used
 * in the messages. Every edit of the first-number field regenerates the whole number column.
 * Saving reads the column back and refuses an all-empty column. It asks about format problems and
 * about overwriting stored numbers, drops empty cells, rejects a number already used on another
 * record, and then writes. fillWaybillNumbers wraps construction and exec with error handling, and
 * offerToFillWaybillNumbers asks before calling it.
 */
#include "waybill/FillWaybillNumbers.h"

#include "data/db/DbError.h"
#include "platform/Platform.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace tolvi {

namespace {

// ZJS has an empty list name, so this falls back to its Chinese name for display.
QString courierDisplayName(Courier courier) {
    const QString name = courierListName(courier);
    return name.isEmpty() ? QStringLiteral("宅急送") : name;
}

QString ruleText(WaybillNumberRule rule) {
    return rule == WaybillNumberRule::S10 ? QStringLiteral("EMS规则：序号加1，校验位重算")
                                          : QStringLiteral("末尾数字逐张加1");
}

// Only the number column stays editable; every other cell is built through this helper.
QTableWidgetItem* readOnlyItem(const QString& text) {
    auto* item = new QTableWidgetItem(text);
    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
    return item;
}

// The address on one line, as the list cell has room for.
QString oneLine(const QString& text) {
    // Newlines become spaces and carriage returns are dropped, so "a\r\nb" shows as "a b".
    return QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')).remove(QLatin1Char('\r'));
}

// Caps how many lines the confirmation messages list; the rest are only counted.
constexpr int kListedAtMost = 10;

} // namespace

FillWaybillNumbersDialog::FillWaybillNumbersDialog(db::Connection* connection,
                                                   const QList<qint64>& rowidsInOrder,
                                                   std::optional<Courier> courier, QWidget* parent)
    : QDialog(parent), connection_(connection) {
    setWindowTitle(caption());
    setAccessibleName(caption());
    // The records are loaded before the courier is decided, because a missing courier falls back
    // to the first record's text. A db::DbError thrown here is caught by fillWaybillNumbers.
    records_ = waybillRecords(*connection_, rowidsInOrder);
    if (!courier && !records_.isEmpty())
        courier = courierFromText(records_.first().courierText);
    // With no recognisable courier, the Plain rule is used.
    rule_ = courier ? waybillNumberRule(*courier) : WaybillNumberRule::Plain;
    // An unrecognised courier shows the first record's raw courier text; with no records the name
    // is empty.
    courierName_ = courier ? courierDisplayName(*courier)
                           : (records_.isEmpty() ? QString() : records_.first().courierText);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("按打印顺序为 %1 张快递单填写运单号（%2，%3）。\n"
                       "输入第一张快递单的运单号，其余依次递增；下表中的运单号可以修改。")
            .arg(records_.size())
            .arg(courierName_.isEmpty() ? QStringLiteral("快递公司未知") : courierName_,
                 ruleText(rule_)),
        this);
    intro->setWordWrap(true);
    layout->addWidget(intro);

    auto* firstRow = new QHBoxLayout;
    auto* firstLabel = new QLabel(QStringLiteral("第一张运单号(&F)："), this);
    firstEdit_ = new QLineEdit(this);
    firstEdit_->setAccessibleName(QStringLiteral("第一张运单号："));
    firstLabel->setBuddy(firstEdit_);
    firstRow->addWidget(firstLabel);
    firstRow->addWidget(firstEdit_, 1);
    layout->addLayout(firstRow);

    auto* tableLabel = new QLabel(QStringLiteral("打印顺序(&L)："), this);
    layout->addWidget(tableLabel);
    // Row r always shows records_[r]. propose, assignments, confirmPatterns and confirmOverwrites
    // all rely on that index match.
    table_ = new QTableWidget(int(records_.size()), 5, this);
    table_->setAccessibleName(QStringLiteral("打印顺序："));
    tableLabel->setBuddy(table_);
    table_->setHorizontalHeaderLabels({QStringLiteral("序号"), QStringLiteral("收件人姓名"),
                                       QStringLiteral("收件地址"), QStringLiteral("原运单号"),
                                       QStringLiteral("运单号")});
    table_->verticalHeader()->hide();
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed);
    for (int r = 0; r < int(records_.size()); ++r) {
        const WaybillRecord& rec = records_[r];
        table_->setItem(r, OrderColumn, readOnlyItem(QString::number(r + 1)));
        table_->setItem(r, NameColumn, readOnlyItem(rec.name));
        table_->setItem(r, AddressColumn, readOnlyItem(oneLine(rec.address)));
        table_->setItem(r, StoredColumn, readOnlyItem(rec.number));
        // The new number starts empty; the stored number is shown beside it for comparison.
        table_->setItem(r, NumberColumn, new QTableWidgetItem(QString()));
    }
    table_->resizeColumnsToContents();
    table_->setColumnWidth(AddressColumn, 260);
    table_->setColumnWidth(NumberColumn, 160);
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_, 1);

    status_ = new QLabel(this);
    status_->setWordWrap(true);
    status_->setAccessibleName(QStringLiteral("提示"));
    layout->addWidget(status_);

    auto* buttons = new QDialogButtonBox(this);
    saveButton_ = buttons->addButton(QStringLiteral("保存"), QDialogButtonBox::AcceptRole);
    QPushButton* cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    saveButton_->setAccessibleName(saveButton_->text());
    cancel->setAccessibleName(cancel->text());
    saveButton_->setDefault(true);
    layout->addWidget(buttons);
    connect(saveButton_, &QPushButton::clicked, this, &FillWaybillNumbersDialog::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Any change to the first number, including clearing it, overwrites the whole number column,
    // hand edits included.
    connect(firstEdit_, &QLineEdit::textChanged, this, &FillWaybillNumbersDialog::propose);

    resize(760, 520);
    firstEdit_->setFocus();
}

void FillWaybillNumbersDialog::propose() {
    // The first number is normalised before the rule is applied, so proposals and checks work on
    // the same form that saving stores.
    const QString first = normalizedWaybillNumber(firstEdit_->text());
    QList<qint64> ids;
    ids.reserve(records_.size());
    for (const WaybillRecord& r : records_)
        ids.append(r.rowid);
    const QList<WaybillAssignment> proposed = proposeWaybillNumbers(ids, first, rule_);
    // Table signals stay blocked while the cells are filled programmatically.
    const QSignalBlocker block(table_);
    int filled = 0;
    for (int r = 0; r < int(proposed.size()); ++r) {
        table_->item(r, NumberColumn)->setText(proposed[r].second);
        // Counts the rows that received a number, to detect where the rule stopped.
        filled += !proposed[r].second.isEmpty();
    }
    QString note;
    // With the first number empty, the note stays empty and clears any earlier message.
    if (!first.isEmpty()) {
        const QString problem = waybillNumberProblem(first, rule_);
        if (!problem.isEmpty())
            note = QStringLiteral("第一张运单号：%1。").arg(problem);
        // Example: with five records and three proposed numbers, the note names the third number
        // and asks for the remaining two by hand.
        if (filled < recordCount())
            note += QStringLiteral("运单号 %1 之后无法按规则递增，其后 %2 张请在表中填写。")
                        .arg(proposed[filled - 1].second)
                        .arg(recordCount() - filled);
    }
    status_->setText(note);
}

// Reads back what the cells hold now, normalised, so hand edits count the same as proposals.
QList<WaybillAssignment> FillWaybillNumbersDialog::assignments() const {
    QList<WaybillAssignment> out;
    out.reserve(records_.size());
    for (int r = 0; r < int(records_.size()); ++r)
        out.append(
            {records_[r].rowid, normalizedWaybillNumber(table_->item(r, NumberColumn)->text())});
    return out;
}

// Moves to the number cell of the matching row; a rowid not in the table does nothing.
void FillWaybillNumbersDialog::focusRow(qint64 rowid) {
    for (int r = 0; r < int(records_.size()); ++r)
        if (records_[r].rowid == rowid) {
            table_->setCurrentCell(r, NumberColumn);
            table_->setFocus();
            return;
        }
}

// Empty numbers are not checked. Every problem is counted but at most ten are listed: with 13
// problems the message shows ten lines plus "……共 13 个". The default answer is No, and only Yes
// lets the save go on.
bool FillWaybillNumbersDialog::confirmPatterns(const QList<WaybillAssignment>& assignments) {
    QStringList lines;
    int count = 0;
    for (int r = 0; r < int(assignments.size()); ++r) {
        const QString& number = assignments[r].second;
        const QString problem = number.isEmpty() ? QString() : waybillNumberProblem(number, rule_);
        if (problem.isEmpty())
            continue;
        if (++count <= kListedAtMost)
            lines.append(QStringLiteral("第%1张 %2：%3（%4）")
                             .arg(r + 1)
                             .arg(records_[r].name, number, problem));
    }
    if (count == 0)
        return true;
    if (count > kListedAtMost)
        lines.append(QStringLiteral("……共 %1 个").arg(count));
    return platform().question(
               this,
               QStringLiteral("以下运单号与%1的单号格式不符：\n%2\n仍要保存吗？")
                   .arg(courierName_.isEmpty() ? QStringLiteral("快递公司") : courierName_,
                        lines.join(QLatin1Char('\n'))),
               caption(), MsgButtons::YesNo, MsgButton::No) == MsgButton::Yes;
}

// A record counts as changed only when it already has a number, gets a non-empty new one, and the
// two differ. Yes keeps every assignment. No removes the changed records so their stored numbers
// stay. Cancel, the default, returns false and leaves the dialog open.
bool FillWaybillNumbersDialog::confirmOverwrites(QList<WaybillAssignment>& assignments) {
    QStringList lines;
    QSet<qint64> changed;
    for (int r = 0; r < int(assignments.size()); ++r) {
        const WaybillRecord& rec = records_[r];
        if (rec.number.isEmpty() || assignments[r].second.isEmpty() ||
            rec.number == assignments[r].second)
            continue;
        changed.insert(rec.rowid);
        if (changed.size() <= kListedAtMost)
            lines.append(QStringLiteral("第%1张 %2：%3 → %4")
                             .arg(r + 1)
                             .arg(rec.name, rec.number, assignments[r].second));
    }
    if (changed.isEmpty())
        return true;
    if (changed.size() > kListedAtMost)
        lines.append(QStringLiteral("……共 %1 条").arg(changed.size()));
    const MsgButton answer = platform().question(
        this,
        QStringLiteral("以下记录已有运单号：\n%1\n\n是：改为新运单号；否：保留原运单号，只填写其余"
                       "记录；取消：返回修改。")
            .arg(lines.join(QLatin1Char('\n'))),
        caption(), MsgButtons::YesNoCancel, MsgButton::Cancel);
    if (answer == MsgButton::Yes)
        return true;
    if (answer != MsgButton::No)
        return false;
    assignments.removeIf([&](const WaybillAssignment& a) { return changed.contains(a.first); });
    return true;
}

// The order matters. The all-empty check runs first, and both confirmations see the empty cells
// before they are dropped, so row indexes still match records_.
void FillWaybillNumbersDialog::save() {
    QList<WaybillAssignment> all = assignments();
    if (std::all_of(all.cbegin(), all.cend(),
                    [](const WaybillAssignment& a) { return a.second.isEmpty(); })) {
        platform().warning(this, QStringLiteral("第一张运单号必须输入！"), caption());
        firstEdit_->setFocus();
        return;
    }
    if (!confirmPatterns(all) || !confirmOverwrites(all))
        return;
    // An empty cell leaves the record as it is.
    all.removeIf([](const WaybillAssignment& a) { return a.second.isEmpty(); });
    try {
        // The clash check runs before anything is written and focuses the clashing row so the
        // seller can correct it.
        if (const auto clash = findWaybillClash(*connection_, all)) {
            platform().warning(this,
                               QStringLiteral("运单号 %1 已在记录“%2”上，不能重复使用！")
                                   .arg(clash->number, clash->with.name),
                               caption());
            focusRow(clash->rowid);
            return;
        }
        saveWaybillNumbers(*connection_, all);
    } catch (const db::DbError& e) {
        // A database error is shown, and the dialog stays open with saved_ unchanged.
        platform().error(this, e.message());
        return;
    }
    // Counts only the non-empty numbers that were written, after any records kept by No were
    // removed.
    saved_ = int(all.size());
    accept();
}

void fillWaybillNumbers(QWidget* parent, db::Connection* connection,
                        const QList<qint64>& rowidsInOrder, std::optional<Courier> courier,
                        const std::function<void()>& reloadList) {
    // Without a connection nothing is shown.
    if (!connection)
        return;
    std::unique_ptr<FillWaybillNumbersDialog> dialog;
    try {
        dialog =
            std::make_unique<FillWaybillNumbersDialog>(connection, rowidsInOrder, courier, parent);
    } catch (const db::DbError& e) {
        // Also reached from the preview's print button, where no command
        // handler would show it.
        platform().error(parent, e.message());
        return;
    }
    // When none of the given rowids still exist, the seller only gets a warning.
    if (dialog->recordCount() == 0) {
        platform().warning(parent, QStringLiteral("列表中没有记录，无法填写运单号！"),
                           FillWaybillNumbersDialog::caption());
        return;
    }
    // The list is reloaded only after a successful save.
    if (dialog->exec() == QDialog::Accepted && reloadList)
        reloadList();
}

QString fillWaybillNumbersQuestionText(int count) {
    return QStringLiteral("是否为刚打印的 %1 张快递单按打印顺序填写运单号？").arg(count);
}

void offerToFillWaybillNumbers(QWidget* parent, db::Connection* connection,
                               const QList<qint64>& printedInOrder, Courier courier,
                               const std::function<void()>& reloadList) {
    // Nothing is asked when there is no connection or nothing was printed.
    if (!connection || printedInOrder.isEmpty())
        return;
    if (platform().question(parent, fillWaybillNumbersQuestionText(int(printedInOrder.size())),
                            QStringLiteral("填写运单号…"), MsgButtons::YesNo,
                            MsgButton::No) != MsgButton::Yes)
        return;
    // The printed courier is passed on, so the dialog uses its rule instead of reading it from the
    // first record's text.
    fillWaybillNumbers(parent, connection, printedInOrder, courier, reloadList);
}

} // namespace tolvi
