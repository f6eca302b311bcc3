/*
 * Chooses the preview's scroll position after a zoom or a page change. pageInkMm paints a page
 * into a small image and returns the box around its non-white pixels in millimetres. showInkMm
 * scrolls that box into view, centreOnMm scrolls a point of the paper to the viewport's centre,
 * and viewCentreMm reads that point back. followZoom and followPage combine them: a point is kept
 * across a zoom only when the sheet was larger than the viewport, and the printed part is sought
 * only when the sheet does not fit.
 */
#include "platform/PreviewScroll.h"

#include "platform/PreviewPageView.h"

#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace tolvi {
namespace {

// At 2 px/mm, A4 is a 420 × 594 px image to scan.
constexpr double kInkPixelsPerMm = 2; // enough to see a line of 8 pt text

bool sheetFits(const QScrollArea* scroll, const PreviewPageView* view) {
    const QSize vp = scroll->viewport()->size();
    return view->width() <= vp.width() && view->height() <= vp.height();
}

// For example, at 4 px/mm a point 10 mm in lands at 12 + 40 = 52 px.
QPointF toWidget(const PreviewPageView* view, const QPointF& mm) {
    return QPointF(PreviewPageView::kBorder, PreviewPageView::kBorder) + mm * view->pixelsPerMm();
}

} // namespace

QRectF pageInkMm(const PageSource& pages, int page) {
    if (!pages.paintPage || page < 0 || page >= pages.pageCount || !pages.layout.isValid())
        return {};
    const QSizeF paper = pages.layout.fullRect(QPageLayout::Millimeter).size();
    QImage image((paper * kInkPixelsPerMm).toSize(), QImage::Format_RGB32);
    if (image.isNull())
        return {};
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.scale(kInkPixelsPerMm, kInkPixelsPerMm);
        pages.paintPage(painter, page);
    }
    // left and top start past the image and right and bottom at -1, so right stays -1 when no
    // pixel is dark.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // A grey level above 240 counts as paper.
            if (qGray(line[x]) > 240)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            // Rows are visited from the top down, so the last dark row seen is the bottom one.
            bottom = y;
        }
    }
    if (right < 0)
        return {};
    // The +1 takes in the last dark pixel: dark columns 40..379 give 20 mm to 190 mm.
    return QRectF(QPointF(left, top) / kInkPixelsPerMm,
                  QPointF(right + 1, bottom + 1) / kInkPixelsPerMm);
}

std::optional<QPointF> viewCentreMm(const QScrollArea* scroll, const PreviewPageView* view) {
    if (sheetFits(scroll, view))
        return std::nullopt;
    const QSize vp = scroll->viewport()->size();
    // Example: a horizontal value of 100 in a 600 px-wide viewport at 4 px/mm gives (100 + 300 −
    // 12) / 4 = 97 mm.
    const QPointF centre(scroll->horizontalScrollBar()->value() + vp.width() / 2.0,
                         scroll->verticalScrollBar()->value() + vp.height() / 2.0);
    return (centre - QPointF(PreviewPageView::kBorder, PreviewPageView::kBorder)) /
           view->pixelsPerMm();
}

void centreOnMm(QScrollArea* scroll, const PreviewPageView* view, const QPointF& mm) {
    const QSize vp = scroll->viewport()->size();
    const QPointF p = toWidget(view, mm);
    // Scroll bars clamp their values, so a point near the sheet's edge ends up off-centre.
    scroll->horizontalScrollBar()->setValue(qRound(p.x() - vp.width() / 2.0));
    scroll->verticalScrollBar()->setValue(qRound(p.y() - vp.height() / 2.0));
}

void showInkMm(QScrollArea* scroll, const PreviewPageView* view, const QRectF& ink) {
    if (ink.isEmpty())
        return;
    const QSize vp = scroll->viewport()->size();
    const QRectF r(toWidget(view, ink.topLeft()), toWidget(view, ink.bottomRight()));
    constexpr int kMargin = 8; // a little paper around the text
    // Example: in a 600 px viewport, ink 400 px wide needs 416 ≤ 600 and is centred; ink 700 px
    // wide starts 8 px left of its edge.
    const double x = r.width() + 2 * kMargin <= vp.width() ? r.center().x() - vp.width() / 2.0
                                                           : r.left() - kMargin;
    const double y = r.height() + 2 * kMargin <= vp.height() ? r.center().y() - vp.height() / 2.0
                                                             : r.top() - kMargin;
    scroll->horizontalScrollBar()->setValue(qRound(x));
    scroll->verticalScrollBar()->setValue(qRound(y));
}

void followZoom(QScrollArea* scroll, const PreviewPageView* view, const PageSource& pages,
                const std::optional<QPointF>& centreBefore) {
    if (centreBefore)
        centreOnMm(scroll, view, *centreBefore);
    else if (!sheetFits(scroll, view))
        showInkMm(scroll, view, pageInkMm(pages, view->page()));
}

void followPage(QScrollArea* scroll, const PreviewPageView* view, const PageSource& pages) {
    if (!sheetFits(scroll, view))
        showInkMm(scroll, view, pageInkMm(pages, view->page()));
}

} // namespace tolvi
