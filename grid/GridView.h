#pragma once
// The table view inside a data grid: whole-row, multi-row selection and
// columns scaled so that together they fill the width; a column the user
// widens takes its room from the others. A cell whose text is cut off shows
// the whole text as its tooltip.

#include <QTableView>
#include <functional>

namespace tolvi::grid {

class GridModel;

class GridView : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    void setGridModel(GridModel* model);
    // Spreads the width over the visible columns in the ratio of their widths,
    // giving each at least its minimum width while all of those fit.
    void fitColumns();
    // The least width a column should get (its footer text), 0 for none.
    void setMinimumWidths(std::function<int(int logical)> minimum);

    // The whole text of a cell drawn elided, else empty.
    QString cellToolTip(const QModelIndex& index) const;

Q_SIGNALS:
    // The user dragged a column edge; the columns' widths hold the new ratios.
    void columnsResizedByUser();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    void onSectionResized(int logical, int oldSize, int newSize);

    GridModel* model_ = nullptr;
    std::function<int(int)> minimum_;
    bool fitting_ = false;
};

} // namespace tolvi::grid
