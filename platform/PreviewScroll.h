#pragma once
// Where the preview looks after a zoom or a page change: at what is printed.
// A waybill sits on the lower part of its sheet, so the top of the page that
// a scroll area shows by default is empty paper.

#include "platform/Platform.h"

#include <QPointF>
#include <QRectF>
#include <optional>

class QScrollArea;

namespace tolvi {

class PreviewPageView;

// The part of the page that carries ink, in mm; empty for a blank page.
QRectF pageInkMm(const PageSource& pages, int page);

// The point of the paper at the viewport's centre, or nothing while the
// whole sheet is in view (no scrolling yet, so no place to keep).
std::optional<QPointF> viewCentreMm(const QScrollArea* scroll, const PreviewPageView* view);

// Scrolls so that the point is at the viewport's centre.
void centreOnMm(QScrollArea* scroll, const PreviewPageView* view, const QPointF& mm);

// Scrolls so that the printed part is in view: centred when it fits, from
// its top-left corner when it does not.
void showInkMm(QScrollArea* scroll, const PreviewPageView* view, const QRectF& ink);

// After a zoom: the point that was at the centre (viewCentreMm before the
// zoom) stays there; a sheet that was wholly in view shows its printed part.
void followZoom(QScrollArea* scroll, const PreviewPageView* view, const PageSource& pages,
                const std::optional<QPointF>& centreBefore);

// After a page change: the new page's printed part, when the sheet is larger
// than the viewport (a fitted sheet is not painted twice).
void followPage(QScrollArea* scroll, const PreviewPageView* view, const PageSource& pages);

} // namespace tolvi
