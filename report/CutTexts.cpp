/*
 * Walks every placed band of a laid-out snapshot and asks, for each item that is not a line,
 * whether its text would print whole. findCutTexts gathers the answers in print order, and
 * textIsCut decides one item by laying out its text the way painting does.
 */
#include "report/CutTexts.h"

#include "report/TextLayoutCache.h"

namespace tolvi::report {
namespace {

constexpr double kEdgeEps = 1e-3; // mm

bool isBlank(const QString& text) {
    for (const QChar c : text)
        if (!c.isSpace())
            return false;
    return true;
}

bool textIsCut(const ReportSnapshot& report, const ReportItem& item, int record,
               const QRectF& paper, const QPointF& bandOrigin) {
    const QString text = report.itemText(item, record);
    if (isBlank(text))
        return false;
    std::shared_ptr<const TextBlock> cached;
    TextBlock fresh;
    // Data-bound texts change from record to record, so they are laid out fresh; static texts
    // reuse the snapshot's shared cache when there is one.
    if (item.isDataBound() || !report.layouts)
        fresh = layoutText(item, text, report.mmPerPx);
    else
        cached = report.layouts->block(item, text, report.mmPerPx);
    const TextBlock& block = cached ? *cached : fresh;
    if (block.cut)
        return true;
    if (block.clip)
        return false; // a fixed box holds what it shows
    // Only a growing label (clip false) gets here: it counts as cut when its grown box, moved onto
    // the paper at the band's origin, leaves the paper by more than kEdgeEps.
    const QRectF onPaper = report.contentTransform.mapRect(block.boxMm).translated(bandOrigin);
    return !paper.adjusted(-kEdgeEps, -kEdgeEps, kEdgeEps, kEdgeEps).contains(onPaper);
}

} // namespace

std::vector<CutText> findCutTexts(const ReportSnapshot& report) {
    std::vector<CutText> cut;
    const QRectF paper(QPointF(0, 0), report.page.paperSizeMm());
    for (const auto& page : report.pages) {
        for (const PlacedBand& placed : page) {
            const Band& band = report.bands.at(static_cast<size_t>(placed.band));
            const QPointF origin(report.page.marginsMm.left(), placed.topMm);
            for (const auto& item : band.items())
                if (!item->isLine() && textIsCut(report, *item, placed.record, paper, origin))
                    cut.push_back({placed.record, item.get()});
        }
    }
    return cut;
}

} // namespace tolvi::report
