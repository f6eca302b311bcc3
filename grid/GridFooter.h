#pragma once
// The footer row under a data grid's rows: per visible column its fixed text
// or live sum, lined up with the columns above. A text wider than its cell is
// elided with "…" and its whole value is the cell's tooltip, so a sum is never
// shown cut to a different number.

#include <QColor>
#include <QWidget>

class QTableView;

namespace tolvi::grid {

class GridModel;

class GridFooter : public QWidget {
    Q_OBJECT
public:
    GridFooter(QTableView* view, GridModel* model, QWidget* parent = nullptr);

    void setColor(const QColor& color);
    QColor color() const { return color_; }
    void setRowHeight(int pixels);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The width a column needs to show its whole footer text (0 for none).
    int requiredWidth(int logical) const;
    // The text painted under the column: the whole text or its elision.
    QString shownText(int logical) const;
    // The whole text when the cell at pos shows it elided, else empty.
    QString toolTipAt(const QPoint& pos) const;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    int bandLeft() const;
    QRect cellRect(int logical) const;

    QTableView* view_;
    GridModel* model_;
    QColor color_{255, 194, 134};
    int rowHeight_ = 20;
};

} // namespace tolvi::grid
