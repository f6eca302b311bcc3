#include "grid/GridView.h"

#include "grid/GridHeader.h"
#include "grid/GridModel.h"

#include <QHelpEvent>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace tolvi::grid {
namespace {
constexpr int kMinWidth = 8;
}

GridView::GridView(QWidget* parent) : QTableView(parent) {
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setWordWrap(false);
    setShowGrid(true);
    setCornerButtonEnabled(false);
    auto* header = new GridHeader(this);
    setHorizontalHeader(header);
    connect(header, &QHeaderView::sectionResized, this, &GridView::onSectionResized);
}

void GridView::setGridModel(GridModel* model) {
    model_ = model;
    setModel(model);
    // A reload rebuilds the header's sections; those sizes are no user drag
    // and must not replace the designed widths.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this] { fitting_ = true; });
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        fitting_ = false;
        fitColumns();
    });
}

void GridView::setMinimumWidths(std::function<int(int)> minimum) {
    minimum_ = std::move(minimum);
}

void GridView::fitColumns() {
    if (!model_)
        return;
    const int avail = viewport()->width();
    QList<int> visible;
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!isColumnHidden(c))
            visible.append(c);
    if (visible.isEmpty() || avail <= 0)
        return;
    const auto weight = [this](int c) { return long(std::max(1, model_->columns().at(c).width)); };
    QList<int> least;
    int leastTotal = 0;
    for (int c : visible) {
        least.append(std::max(kMinWidth, minimum_ ? minimum_(c) : 0));
        leastTotal += least.last();
    }
    // Columns whose share is below their least width are pinned to it and the
    // rest is shared among the others; when even the least widths do not fit,
    // plain ratios apply and a footer elides what its cell cannot hold.
    QList<bool> pinned(visible.size(), false);
    if (leastTotal <= avail) {
        for (bool changed = true; changed;) {
            changed = false;
            long free = avail;
            long total = 0;
            for (int i = 0; i < visible.size(); ++i) {
                if (pinned[i])
                    free -= least[i];
                else
                    total += weight(visible[i]);
            }
            if (total == 0)
                break;
            for (int i = 0; i < visible.size(); ++i)
                if (!pinned[i] && weight(visible[i]) * free / total < least[i]) {
                    pinned[i] = true;
                    changed = true;
                }
        }
    }
    long free = avail;
    long total = 0;
    for (int i = 0; i < visible.size(); ++i) {
        if (pinned[i])
            free -= least[i];
        else
            total += weight(visible[i]);
    }
    QList<int> widths;
    int used = 0;
    int lastFree = -1;
    for (int i = 0; i < visible.size(); ++i) {
        const int w = pinned[i] ? least[i] : int(weight(visible[i]) * free / std::max(1L, total));
        widths.append(std::max(kMinWidth, w));
        used += widths.last();
        if (!pinned[i])
            lastFree = i;
    }
    // The rounding remainder goes to the last column that is not pinned.
    if (lastFree >= 0)
        widths[lastFree] = std::max(kMinWidth, widths[lastFree] + avail - used);
    fitting_ = true;
    for (int i = 0; i < visible.size(); ++i)
        horizontalHeader()->resizeSection(visible.at(i), widths.at(i));
    fitting_ = false;
}

void GridView::onSectionResized(int logical, int, int newSize) {
    // Hiding a column reports it resized to nothing before it counts as
    // hidden; that is no drag (the header's minimum is 8), and resizing the
    // section being hidden would leave a gap in its place.
    if (fitting_ || !model_ || newSize == 0 || isColumnHidden(logical))
        return;
    // The user dragged a column edge: keep that width, scale the others into
    // the rest, and remember the new ratios as the designed widths.
    const int avail = viewport()->width();
    QList<int> others;
    long othersWidth = 0;
    for (int c = 0; c < model_->columnCount(); ++c) {
        if (c == logical || isColumnHidden(c))
            continue;
        others.append(c);
        othersWidth += columnWidth(c);
    }
    int own = newSize;
    if (others.isEmpty()) {
        own = avail;
    } else {
        own = std::min(own, avail - kMinWidth * int(others.size()));
        own = std::max(own, kMinWidth);
    }
    fitting_ = true;
    horizontalHeader()->resizeSection(logical, own);
    model_->column(logical).width = own;
    const int rest = avail - own;
    int used = 0;
    for (int i = 0; i < others.size(); ++i) {
        const int c = others.at(i);
        int w = othersWidth > 0 ? int(columnWidth(c) * long(rest) / othersWidth)
                                : rest / int(others.size());
        if (i == others.size() - 1)
            w = rest - used;
        w = std::max(kMinWidth, w);
        horizontalHeader()->resizeSection(c, w);
        model_->column(c).width = w;
        used += w;
    }
    fitting_ = false;
    Q_EMIT columnsResizedByUser();
}

void GridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    fitColumns();
}

QString GridView::cellToolTip(const QModelIndex& index) const {
    if (!index.isValid())
        return {};
    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return {};
    // The delegate leaves a margin of the focus frame plus one pixel each side.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int room = columnWidth(index.column()) - 2 * margin;
    return QFontMetrics(font()).horizontalAdvance(text) > room ? text : QString();
}

bool GridView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = cellToolTip(indexAt(help->pos()));
        if (!tip.isEmpty()) {
            QToolTip::showText(help->globalPos(), tip, viewport(),
                               visualRect(indexAt(help->pos())));
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

} // namespace tolvi::grid
