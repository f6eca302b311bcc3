#pragma once
// The sender panel: the seller's name, mobile, address and default courier.
// The rest of the program reads these fields, not the table.

#include "platform/FloatingPanel.h"

#include <functional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tolvi {

namespace db {
class Dataset;
}
struct WaybillForms;

class SenderPanel : public FloatingPanel {
    Q_OBJECT
public:
    // forms: the reports the name and address are measured against.
    SenderPanel(db::Dataset* reader, db::Dataset* writer, const WaybillForms& forms,
                std::function<void(const QString&)> showSuccessTip, QWidget* parent = nullptr);

    void setCourierNames(const QStringList& names);

    // "select * from post" into the four fields (empty fields for no row).
    void loadSenderProfile();
    void saveSenderProfile();

    QLineEdit* nameEdit() const { return name_; }
    QLineEdit* mobileEdit() const { return mobile_; }
    QLineEdit* addressEdit() const { return address_; }
    QComboBox* courierBox() const { return courier_; }
    QPushButton* saveButton() const { return save_; }
    // Shown while the name or address would be cut on the waybill.
    QLabel* cutHint() const { return cutHint_; }

    QString senderName() const;
    QString senderMobile() const;
    QString senderAddress() const;
    QString defaultCourier() const;

private:
    void updateCutHint();

    db::Dataset* reader_;
    db::Dataset* writer_;
    const WaybillForms& forms_;
    std::function<void(const QString&)> showSuccessTip_;
    QLineEdit* name_;
    QLineEdit* mobile_;
    QLineEdit* address_;
    QComboBox* courier_;
    QPushButton* save_;
    QLabel* cutHint_;
};

} // namespace tolvi
