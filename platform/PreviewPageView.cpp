/*
 * Draws one page of the dialog's PageSource, which it holds by reference, on a grey field. The
 * widget's fixed size follows the paper size at the current scale, so the scroll area scrolls over
 * it. The page itself is painted once into an image cache, and paintEvent reuses that image until
 * the page index, the scale or the screen's pixel ratio changes, or until pagesChanged drops it.
 */
#include "platform/PreviewPageView.h"

#include <QPainter>
#include <algorithm>

namespace tolvi {

PreviewPageView::PreviewPageView(const PageSource& pages, QWidget* parent)
    : QWidget(parent), pages_(pages) {
    setAccessibleName(QStringLiteral("预览页面"));
    updateSize();
}

QSizeF PreviewPageView::paperSizeMm() const {
    const QPageLayout& layout = pages_.layout;
    // An invalid layout is shown as A4 portrait, 210 × 297 mm.
    if (!layout.isValid())
        return {210, 297};
    return layout.fullRect(QPageLayout::Millimeter).size();
}

double PreviewPageView::naturalPixelsPerMm() const {
    // At 96 logical dpi this gives 3.78 px/mm, the scale of 100 %.
    return logicalDpiX() / 25.4;
}

void PreviewPageView::setPage(int index) {
    index = std::clamp(index, 0, std::max(0, pages_.pageCount - 1));
    // When the page is the same after clamping, there is no repaint and the cache stays valid.
    if (index == page_)
        return;
    page_ = index;
    update();
}

void PreviewPageView::setPixelsPerMm(double ppm) {
    // The clamp bounds the image size whatever the caller asks for: at 40 px/mm, A4 is 8400 ×
    // 11880 px.
    pixelsPerMm_ = std::clamp(ppm, 0.2, 40.0);
    updateSize();
    update();
}

void PreviewPageView::pagesChanged() {
    page_ = std::clamp(page_, 0, std::max(0, pages_.pageCount - 1));
    cachedPage_ = -1;
    updateSize();
    update();
}

void PreviewPageView::updateSize() {
    const QSizeF paper = paperSizeMm() * pixelsPerMm_;
    // Example: A4 at 2 px/mm is 420 × 594 px, plus 24 for the border, giving 444 × 618.
    setFixedSize(qCeil(paper.width()) + 2 * kBorder, qCeil(paper.height()) + 2 * kBorder);
}

void PreviewPageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    const QSizeF paper = paperSizeMm() * pixelsPerMm_;
    const QRect sheet(kBorder, kBorder, qCeil(paper.width()), qCeil(paper.height()));
    p.fillRect(sheet.translated(3, 3), QColor(64, 64, 64));
    if (pages_.pageCount <= 0) {
        p.fillRect(sheet, Qt::white);
        return;
    }
    const qreal dpr = devicePixelRatioF();
    if (cachedPage_ != page_ || cachedPpm_ != pixelsPerMm_ || cache_.devicePixelRatio() != dpr) {
        // The image is sized in device pixels and carries the ratio, so painting on it is in
        // logical pixels; scale(ppm) then lets paintPage draw in millimetres.
        cache_ = QImage(sheet.size() * dpr, QImage::Format_ARGB32_Premultiplied);
        cache_.setDevicePixelRatio(dpr);
        cache_.fill(Qt::white);
        QPainter pagePainter(&cache_);
        pagePainter.setRenderHint(QPainter::Antialiasing);
        pagePainter.setRenderHint(QPainter::TextAntialiasing);
        pagePainter.scale(pixelsPerMm_, pixelsPerMm_);
        if (pages_.paintPage)
            pages_.paintPage(pagePainter, page_);
        pagePainter.end();
        cachedPage_ = page_;
        cachedPpm_ = pixelsPerMm_;
    }
    p.drawImage(sheet.topLeft(), cache_);
}

} // namespace tolvi
