#pragma once
// "填写运单号": the seller types the number of the first form of a printed
// stack, the window proposes a number for each record in print order, the
// seller corrects the list and saves it in one transaction.

#include "waybill/WaybillNumbers.h"

#include <QDialog>
#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tolvi {

namespace db {
class Connection;
}

class FillWaybillNumbersDialog : public QDialog {
    Q_OBJECT
public:
    // courier empty: the one the first record's courier text names.
    FillWaybillNumbersDialog(db::Connection* connection, const QList<qint64>& rowidsInOrder,
                             std::optional<Courier> courier, QWidget* parent = nullptr);

    static QString caption() { return QStringLiteral("填写运单号"); }
    WaybillNumberRule rule() const { return rule_; }
    int recordCount() const { return int(records_.size()); }
    // The numbers as the table holds them now, in print order.
    QList<WaybillAssignment> assignments() const;
    // How many numbers the last save wrote.
    int savedCount() const { return saved_; }

    QLineEdit* firstNumberEdit() const { return firstEdit_; }
    QTableWidget* table() const { return table_; }
    QPushButton* saveButton() const { return saveButton_; }
    QLabel* statusLabel() const { return status_; }

    // Columns of the table.
    enum Column { OrderColumn, NameColumn, AddressColumn, StoredColumn, NumberColumn };

private:
    void propose();
    void save();
    bool confirmPatterns(const QList<WaybillAssignment>& assignments);
    // Drops the records the seller keeps their stored number on; false when
    // the seller goes back to the list.
    bool confirmOverwrites(QList<WaybillAssignment>& assignments);
    void focusRow(qint64 rowid);

    db::Connection* connection_;
    QList<WaybillRecord> records_;
    WaybillNumberRule rule_ = WaybillNumberRule::Plain;
    QString courierName_;
    QLineEdit* firstEdit_;
    QTableWidget* table_;
    QLabel* status_;
    QPushButton* saveButton_;
    int saved_ = 0;
};

// The window, modal; after a save the list is reloaded. Records no longer in
// the table are left out; with none left it only says so.
void fillWaybillNumbers(QWidget* parent, db::Connection* connection,
                        const QList<qint64>& rowidsInOrder, std::optional<Courier> courier,
                        const std::function<void()>& reloadList);

QString fillWaybillNumbersQuestionText(int count);
// After a batch run was printed: asks (否 the default) and on 是 opens the
// window for exactly the printed records, in print order.
void offerToFillWaybillNumbers(QWidget* parent, db::Connection* connection,
                               const QList<qint64>& printedInOrder, Courier courier,
                               const std::function<void()>& reloadList);

} // namespace tolvi
