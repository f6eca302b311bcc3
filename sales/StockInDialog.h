#pragma once
// "商品入库": the seller types the quantity received, the unit purchase price
// and, optionally, a new suggested price for one goods record. Enter moves
// from box to box and confirms from the last one.

#include "sales/StockIn.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace tolvi {

struct GoodsRecord;

class StockInDialog : public QDialog {
    Q_OBJECT
public:
    explicit StockInDialog(const GoodsRecord& goods, QWidget* parent = nullptr);

    // The checked entry once the dialog was accepted.
    const StockInEntry& entry() const { return entry_; }

    QLineEdit* quantityEdit() const { return quantity_; }
    QLineEdit* unitPriceEdit() const { return unitPrice_; }
    QLineEdit* suggestedEdit() const { return suggested_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    // Checks the boxes; accepts, or warns and focuses the box at fault.
    void confirm();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* quantity_;
    QLineEdit* unitPrice_;
    QLineEdit* suggested_;
    QPushButton* ok_;
    QPushButton* cancel_;
    StockInEntry entry_;
};

} // namespace tolvi
