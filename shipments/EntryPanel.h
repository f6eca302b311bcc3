#pragma once
// The entry panel: one shipment record's fields, for new and modified records.

#include "platform/FloatingPanel.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tolvi {

namespace db {
class Dataset;
}

class EntryPanel : public FloatingPanel {
    Q_OBJECT
public:
    // What the panel asks its owner, who outlives it; its news go out as signals.
    struct Queries {
        std::function<QString()> defaultCourier;  // the sender panel's "默认快递"
        std::function<QList<int>()> selectedRows; // dataset rows selected in the list
    };

    EntryPanel(db::Dataset* list, db::Dataset* appender, Queries queries,
               QWidget* parent = nullptr);

    void setCourierNames(const QStringList& names);

    void openForNew();
    // fromPopup: the list pop-up's "修 改" (hides "新 建"); else the double-click.
    void openForModify(bool fromPopup);
    void saveNew();
    void saveModified();
    void deleteSelected();
    void clearPanel();
    void closePanel();
    void toggleExpanded();
    bool isExpanded() const;

    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* mobileEdit() const { return mobile_; }
    QLineEdit* addressEdit() const { return address_; }
    QLineEdit* dateEdit() const { return date_; }
    QComboBox* courierBox() const { return courier_; }
    QComboBox* statusBox() const { return status_; }
    QLineEdit* goodsEdit() const { return goods_; }
    QLineEdit* amountEdit() const { return amount_; }
    QLineEdit* memberEdit() const { return member_; }
    QLineEdit* quantityEdit() const { return quantity_; }
    QLineEdit* orderEdit() const { return order_; }
    QLineEdit* waybillEdit() const { return waybill_; }
    QLineEdit* remarksEdit() const { return remarks_; }
    QPushButton* newButton() const { return newButton_; }
    QPushButton* modifyButton() const { return modifyButton_; }
    QPushButton* moreButton() const { return more_; }
    QPushButton* clearAllButton() const { return clearAll_; }

    // An empty date field shows only its mask; Timer 1 refills it.
    bool dateIsEmpty() const;
    void setDateToNow();
    // Timer 1: today into an emptied date field, but not into the empty date
    // of a record loaded without a payment date, which stays without one.
    void refillEmptyDate();
    bool keepsMissingDate() const { return missingDate_; }

Q_SIGNALS:
    void listReloadRequested(); // the main list's "全部记录"
    void successTip(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool checkInputs(bool modifying);
    // The visible one of "新 建" and "修 改", the end of the Enter chain.
    QPushButton* saveButton() const;
    // Trimmed texts and converted numbers for the twelve columns, in the
    // order they are written; raises the conversion error before any write.
    QList<std::pair<QString, QVariant>> fieldValues(bool modifying) const;

    db::Dataset* list_;
    db::Dataset* appender_;
    Queries queries_;
    qint64 modifyRowid_ = 0;
    bool missingDate_ = false; // the loaded record has no payment date
    QLineEdit* name_;
    QLineEdit* mobile_;
    QLineEdit* address_;
    QLineEdit* date_;
    QComboBox* courier_;
    QComboBox* status_;
    QLineEdit* goods_;
    QLineEdit* amount_;
    QLineEdit* member_;
    QLineEdit* quantity_;
    QLineEdit* order_;
    QLineEdit* waybill_;
    QLineEdit* remarks_;
    QPushButton* newButton_;
    QPushButton* modifyButton_;
    QPushButton* more_;
    QPushButton* clearAll_;
};

// Both conversions raise DbError with the program's conversion messages.
double textToFloat(const QString& text);
QString textToDate(const QString& text);

} // namespace tolvi
