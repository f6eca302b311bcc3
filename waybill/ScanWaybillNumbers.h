#pragma once
// "扫描运单号": walks the listed records in list order, shows the current
// one's recipient large, and stores the number a barcode scanner types (its
// digits and Enter, like a keyboard) on it before moving on.

#include "waybill/WaybillNumbers.h"

#include <QDialog>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tolvi {

namespace db {
class Connection;
class Dataset;
} // namespace db

class ScanWaybillNumbersWindow : public QDialog {
    Q_OBJECT
public:
    // The list's records in its current order, read once when the window opens.
    explicit ScanWaybillNumbersWindow(db::Dataset* list, QWidget* parent = nullptr);

    static QString caption() { return QStringLiteral("扫描运单号"); }
    int recordCount() const { return int(records_.size()); }
    // Index of the record being scanned; recordCount() once the walk passed the last.
    int current() const { return current_; }
    int storedCount() const { return stored_; }

    QLineEdit* numberEdit() const { return numberEdit_; }
    QLabel* nameLabel() const { return name_; }
    QLabel* addressLabel() const { return address_; }
    QLabel* messageLabel() const { return message_; }

    // Enter in the number box: stores the number on the current record and
    // moves on; an empty box only moves on.
    void takeNumber();
    void moveTo(int index);

private:
    void display(int index);
    void say(const QString& text, bool problem);
    bool store(const QString& number);

    db::Connection* connection_;
    QList<WaybillRecord> records_;
    int current_ = 0;
    int stored_ = 0;
    QLabel* progress_;
    QLabel* name_;
    QLabel* mobile_;
    QLabel* address_;
    QLabel* details_;
    QLineEdit* numberEdit_;
    QLabel* message_;
    QPushButton* previous_;
    QPushButton* next_;
};

// The window over the list's records, modal; Esc ends it. When a number was
// stored the list is reloaded.
void scanWaybillNumbers(QWidget* parent, db::Dataset* list,
                        const std::function<void()>& reloadList);

QString waybillNumberTakenText(const QString& number, const QString& holderName);

} // namespace tolvi
