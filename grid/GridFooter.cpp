/*
 * Paints a strip under a QTableView with one cell per visible column, lined up with the view's
 * columns by mapping the viewport's left edge into the strip and adding each header section's
 * viewport position. Each column's text comes from the model's footerDisplayText. shownText elides
 * that text to the column's width, and toolTipAt returns the whole text only where elision changed
 * it. The constructor ties model resets, footer changes, header resizes and horizontal scrolling
 * to update(), so the strip follows the columns without other calls.
 */
#include "grid/GridFooter.h"

#include "grid/GridModel.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>
#include <QToolTip>

namespace tolvi::grid {
namespace {
// requiredWidth adds and shownText subtracts the same 2*kPadding+1. For a 40 px text,
// requiredWidth gives 45, and a 45 px section leaves room 40, so the text shows whole; a 44 px
// section elides it.
constexpr int kPadding = 2; // each side of a footer text
}

GridFooter::GridFooter(QTableView* view, GridModel* model, QWidget* parent)
    : QWidget(parent), view_(view), model_(model) {
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // One repaint for every source: any of them can move a cell or change its text.
    auto repaint = [this] { update(); };
    connect(model_, &GridModel::footerChanged, this, repaint);
    connect(model_, &QAbstractItemModel::modelReset, this, repaint);
    connect(view_->horizontalHeader(), &QHeaderView::sectionResized, this, repaint);
    connect(view_->horizontalHeader(), &QHeaderView::geometriesChanged, this, repaint);
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

void GridFooter::setColor(const QColor& color) {
    color_ = color;
    update();
}

void GridFooter::setRowHeight(int pixels) {
    rowHeight_ = pixels;
    updateGeometry();
    update();
}

QSize GridFooter::sizeHint() const {
    // The two extra pixels are the border lines at top and bottom; cells are drawn from y=1 with
    // height()-2.
    return {100, rowHeight_ + 2};
}

int GridFooter::requiredWidth(int logical) const {
    const QString text = model_->footerDisplayText(logical);
    if (text.isEmpty())
        return 0;
    // the text, its padding and the cell's right line
    return fontMetrics().horizontalAdvance(text) + 2 * kPadding + 1;
}

QString GridFooter::shownText(int logical) const {
    const QString text = model_->footerDisplayText(logical);
    const int room = view_->horizontalHeader()->sectionSize(logical) - 2 * kPadding - 1;
    if (text.isEmpty() || fontMetrics().horizontalAdvance(text) <= room)
        return text;
    // A section narrower than 5 px gives a negative room, which is clamped to 0.
    const QString elided = fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, room));
    // Too narrow even for a digit: the mark alone still says "more here".
    return elided.isEmpty() ? QString(QChar(0x2026)) : elided;
}

int GridFooter::bandLeft() const {
    // Columns start where the view's viewport starts, right of the indicator.
    return view_->mapTo(parentWidget(), view_->viewport()->pos()).x() - x();
}

QRect GridFooter::cellRect(int logical) const {
    const QHeaderView* header = view_->horizontalHeader();
    const int x0 = bandLeft() + header->sectionViewportPosition(logical);
    // sectionViewportPosition already counts the horizontal scroll, so x0 can be negative or past
    // the band for columns scrolled out of sight.
    return {x0, 1, header->sectionSize(logical), height() - 2};
}

QString GridFooter::toolTipAt(const QPoint& pos) const {
    const QHeaderView* header = view_->horizontalHeader();
    const int left = bandLeft();
    if (pos.x() < left || pos.x() >= left + view_->viewport()->width())
        return {};
    // logicalIndexAt takes viewport coordinates, hence the band offset is removed first.
    const int logical = header->logicalIndexAt(pos.x() - left);
    if (logical < 0 || header->isSectionHidden(logical))
        return {};
    const QString text = model_->footerDisplayText(logical);
    return shownText(logical) == text ? QString() : text;
}

bool GridFooter::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty()) {
            QToolTip::hideText();
            // Hiding here keeps a tip from a neighbouring elided cell from lingering over a cell
            // that shows its whole text.
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        return true;
    }
    return QWidget::event(event);
}

void GridFooter::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(238, 238, 238));
    const QColor line(128, 128, 128);
    p.setPen(line);
    p.drawRect(rect().adjusted(0, 0, -1, -1));

    const QHeaderView* header = view_->horizontalHeader();
    const QRect band(bandLeft(), 1, view_->viewport()->width(), height() - 2);
    // The band excludes the area left of the viewport, so a cell scrolled left of the columns is
    // never drawn there.
    p.setClipRect(band);
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (header->isSectionHidden(logical))
            continue;
        const QRect cell = cellRect(logical);
        // Cells wholly outside the band are skipped; partly visible ones are drawn and clipped.
        if (cell.right() < band.left() || cell.left() > band.right())
            continue;
        p.fillRect(cell, color_);
        p.setPen(line);
        // The right line is drawn before the text, whose rectangle below stops one pixel short of
        // it.
        p.drawLine(cell.topRight(), cell.bottomRight());
        const QString text = shownText(logical);
        if (text.isEmpty())
            continue;
        p.setPen(Qt::black);
        const Qt::Alignment align = model_->columns().at(logical).footerAlignment;
        // Clipped to its own cell: a neighbour never paints over part of it.
        p.save();
        p.setClipRect(cell.intersected(band));
        p.drawText(cell.adjusted(kPadding, 0, -kPadding - 1, 0),
                   align | Qt::AlignVCenter | Qt::TextSingleLine, text);
        p.restore();
    }
}

} // namespace tolvi::grid
