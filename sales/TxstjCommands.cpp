// The commands of the sales detail window: queries, column choices, the
// record panel's modify and delete, export and print, slip and charts.
#include "chart/SalesBarChart.h"
#include "chart/SalesChartQueries.h"
#include "data/Dm.h"
#include "data/Mylib.h"
#include "export/ExportGridToExcel.h"
#include "export/GridPrint.h"
#include "grid/DataGrid.h"
#include "sales/PosSlipPanel.h"
#include "sales/SaleReturn.h"
#include "sales/SalesQueries.h"
#include "sales/SalesRecordPanel.h"
#include "sales/Txstj.h"
#include "ui/MylibForms.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPrinter>
#include <QSignalBlocker>

namespace tolvi {

// Refills the category box with its signals blocked, then the customer box when this window has
// one, opens ADOQuery13 with this month's statement for today's date, and hides the record panel,
// which was opened on a row of the earlier result.
void Txstj::runThisMonth() {
    {
        // Refilling the category list is no change of the condition.
        const QSignalBlocker block(category_);
        fillComboFromGroupedQuery(dm_->ADOQuery1, QStringLiteral("d"), QStringLiteral("data1"),
                                  category_);
    }
    // customerBox_ may be null. Unlike the category box, it is filled without a signal blocker.
    if (customerBox_)
        fillComboFromGroupedQuery(dm_->ADOQuery1, QStringLiteral("g"), QStringLiteral("data1"),
                                  customerBox_);
    openQuery(dm_->ADOQuery13, xstj::thisMonthStatement(QDate::currentDate()));
    // Moves the current record to the final row of the result, so that commands reading the
    // current record, such as addToSlip, start from that row.
    dm_->ADOQuery13->last();
    record_->hide();
}

// Does the same as runThisMonth, except that the statement covers all sales rather than the
// current month.
void Txstj::runAll() {
    {
        const QSignalBlocker block(category_);
        fillComboFromGroupedQuery(dm_->ADOQuery1, QStringLiteral("d"), QStringLiteral("data1"),
                                  category_);
    }
    if (customerBox_)
        fillComboFromGroupedQuery(dm_->ADOQuery1, QStringLiteral("g"), QStringLiteral("data1"),
                                  customerBox_);
    openQuery(dm_->ADOQuery13, xstj::allSalesStatement());
    dm_->ADOQuery13->last();
    record_->hide();
}

// Copies every condition widget's text into SalesConditions and leaves building the statement to
// combinedStatement. The dates go as displayed text, and dated says whether they apply. Unlike the
// two commands above, it neither refills the boxes nor moves to the last row.
void Txstj::runCombinedQuery() {
    xstj::SalesConditions c;
    c.category = category_->currentText();
    c.nameInitials = nameInitials_->text();
    c.code = code_->text();
    c.specInitials = specInitials_->text();
    c.customerName = customerName_->text();
    c.remark = remark_->text();
    c.dated = dateCheck_->isChecked();
    c.from = fromDate_->text();
    c.to = toDate_->text();
    openQuery(dm_->ADOQuery13, xstj::combinedStatement(c));
    record_->hide();
}

// Sets only the date check. The range comes from fromDate_ and toDate_ as they stand.
void Txstj::runToday() {
    dateCheck_->setChecked(true);
    runCombinedQuery();
}

void Txstj::clearConditions() {
    // Each emptied field re-runs the query with the conditions still in force.
    for (QLineEdit* e : {nameInitials_, customerName_, code_, specInitials_, remark_})
        e->clear();
    // Emptying the category box happens under a blocker, so it adds no re-run of its own.
    // Unchecking the date box is not blocked.
    const QSignalBlocker block(category_);
    // setCurrentIndex(-1) alone would leave typed text in the editable box; setEditText empties
    // that as well.
    category_->setCurrentIndex(-1);
    category_->setEditText(QString());
    dateCheck_->setChecked(false);
}

void Txstj::filterByCustomerNumber() {
    openQuery(dm_->ADOQuery13, xstj::customerNumberStatement(customerNumber_->text()));
}

// Builds the sort text from the bracketed field name and the grid's marker. For field "a", a Down
// marker gives "[a]" (ascending) and any other marker gives "[a] DESC". On a closed dataset only
// the panel hiding happens.
void Txstj::sortByTitle(const QString& field, int column) {
    record_->hide();
    db::Dataset* d = dm_->ADOQuery13;
    if (!d->isOpen())
        return;
    const QString bracketed = QLatin1Char('[') + field + QLatin1Char(']');
    const bool ascending = grid_->sortMarker(column) == grid::SortMarker::Down;
    run([&] { d->sort(ascending ? bracketed : bracketed + QStringLiteral(" DESC")); });
}

// All three column commands change choices_ first and then call applyColumns, which shows the
// result in the grid.
void Txstj::toggleColumnChoice(int choice) {
    choices_.toggle(choice);
    applyColumns();
}

void Txstj::showAllColumns() {
    choices_.showAll();
    applyColumns();
}

void Txstj::restoreColumnChoices() {
    choices_.restore();
    applyColumns();
}

// Opens the record panel on the current row of ADOQuery13. The change itself is made later by
// modifyRecord or deleteRecord.
void Txstj::openModify() {
    record_->openFor(xstj::SalesRecordPanel::Mode::Modify, *dm_->ADOQuery13);
}

void Txstj::modifyRecord() {
    record_->modify(dm_->ADOQuery13);
}

void Txstj::openDelete() {
    record_->openFor(xstj::SalesRecordPanel::Mode::Delete, *dm_->ADOQuery13);
}

// Needs an open result with a current row. Otherwise nothing happens, not even the panel hiding.
void Txstj::deleteRecord() {
    db::Dataset* detail = dm_->ADOQuery13;
    if (!detail->isOpen() || detail->recNo() < 0)
        return;
    // The return runs on ADOQuery15 and the detail result, for the sale the record panel names.
    xstj::SaleReturn(dm_->ADOQuery15, detail).run(record_->saleToReturn());
    // Afterwards the list shows this month's sales, whatever query was showing before the delete.
    runThisMonth();
    record_->clearValues();
    record_->hide();
    // The two profit charts are refreshed only when the column choices are not restricted.
    if (!choices_.isRestricted()) {
        runMonthlyProfit();
        runDailyProfit();
    }
    platform().information(this, QStringLiteral("删除销售记录成功！"));
}

void Txstj::exportList() {
    exportGridToExcel(grid_, QStringLiteral("销 售 报 表"), operatorName_, this);
}

void Txstj::printList() {
    printGridList(grid_, QStringLiteral("销 售 统 计 报 表"), operatorName_,
                  QStringLiteral("%[Today]"), this);
}

// The slip is shown and raised even when no row can be added.
void Txstj::addToSlip() {
    slip_->show();
    slip_->raise();
    db::Dataset* d = dm_->ADOQuery13;
    if (!d->isOpen() || d->recNo() < 0)
        return;
    const auto text = [d](const char* f) {
        return d->fieldByName(QString::fromLatin1(f)).asString();
    };
    // A row with an empty "a" field adds nothing to the slip.
    if (text("a").isEmpty())
        return;
    const int line =
        slip_->addItem({text("c"), text("a"), text("b"), text("3"), text("2"), text("4")});
    // Only when addItem returns 0 are the customer name (g) and number (z) copied from this row.
    // Other returns leave the slip's customer unchanged.
    if (line == 0) {
        const QString customerNumber = text("z");
        slip_->customerNameEdit()->setText(text("g"));
        customerNumber_->setText(customerNumber);
    }
}

int Txstj::addSaleToSlip(const xstj::SlipItem& item) {
    return slip_->addItem(item);
}

void Txstj::setSlipCustomer(const QString& customerName, const QString& customerNumber) {
    slip_->customerNameEdit()->setText(customerName);
    customerNumber_->setText(customerNumber);
}

// Adds the operator, company, address and current time to the slip's own receipt input before
// printing.
void Txstj::printReceipt() {
    xstj::ReceiptInput in = slip_->receiptInput();
    in.operatorName = operatorName_;
    in.company = company_->text();
    in.address = address_->text();
    in.now = QDateTime::currentDateTime();
    QPrinter printer(QPrinter::HighResolution);
    if (!xstj::printReceipt(printer, in)) {
        // The slip stays, so that the receipt can be printed again.
        platform().error(this, QStringLiteral("打印POS小票失败，请检查默认打印机。"));
        return;
    }
    // The slip is cleared only after a successful print.
    slip_->clearSlip();
}

// The four chart commands differ only in measure (Profit or Amount) and period. Monthly charts
// take the year from monthYear_; daily charts take the year and month from dayYear_ and dayMonth_.
// The second argument labels the category axis.
void Txstj::runMonthlyProfit() {
    monthChart_->runQuery(
        chart::monthlyChartStatement(monthYear_->currentText(), chart::SalesMeasure::Profit),
        QStringLiteral("月份"));
}

void Txstj::runMonthlySales() {
    monthChart_->runQuery(
        chart::monthlyChartStatement(monthYear_->currentText(), chart::SalesMeasure::Amount),
        QStringLiteral("月份"));
}

void Txstj::runDailyProfit() {
    dayChart_->runQuery(chart::dailyChartStatement(dayYear_->currentText(),
                                                   dayMonth_->currentText(),
                                                   chart::SalesMeasure::Profit),
                        QStringLiteral("日期"));
}

void Txstj::runDailySales() {
    dayChart_->runQuery(chart::dailyChartStatement(dayYear_->currentText(),
                                                   dayMonth_->currentText(),
                                                   chart::SalesMeasure::Amount),
                        QStringLiteral("日期"));
}

} // namespace tolvi
