/*
 * Places a snapshot's bands on pages. layOutPages turns each band of the print order into a height
 * in millimetres for layoutBands and files the placements page by page; printOrder flattens those
 * pages back into one order; laidOutOn uses both to lay out a copy again on other paper.
 */
#include "report/SnapshotLayout.h"

#include "report/BandLayout.h"

namespace tolvi::report {

void layOutPages(ReportSnapshot& snap, const std::vector<PlacedBand>& order) {
    PageGeometry geometry;
    geometry.paperHeight = snap.page.paperSizeMm().height();
    geometry.topMargin = snap.page.marginsMm.top();
    geometry.bottomMargin = snap.page.marginsMm.bottom();
    std::vector<BandRun> runs;
    runs.reserve(order.size());
    for (const PlacedBand& p : order) {
        const Band& band = snap.bands.at(static_cast<size_t>(p.band));
        runs.push_back({band.height() * snap.mmPerPx, band.alignToBottom()});
    }
    const BandLayoutResult layout = layoutBands(geometry, runs, snap.printIfEmpty);
    snap.pages.assign(static_cast<size_t>(layout.pageCount), {});
    // placements[i] belongs to order[i]: only topMm comes from the layout, while band and record
    // stay as given.
    for (size_t i = 0; i < order.size(); ++i) {
        PlacedBand p = order[i];
        p.topMm = layout.placements[i].top;
        snap.pages[static_cast<size_t>(layout.placements[i].page)].push_back(p);
    }
}

std::vector<PlacedBand> printOrder(const ReportSnapshot& snap) {
    std::vector<PlacedBand> order;
    for (const auto& page : snap.pages)
        order.insert(order.end(), page.begin(), page.end());
    return order;
}

std::shared_ptr<ReportSnapshot> laidOutOn(const ReportSnapshot& snap, const QPageSize& paper,
                                          QPageLayout::Orientation orientation) {
    auto copy = std::make_shared<ReportSnapshot>(snap);
    // An invalid page size keeps the snapshot's own paper; the orientation is always replaced.
    copy->page.paper = paper.isValid() ? paper : snap.page.paper;
    copy->page.orientation = orientation;
    layOutPages(*copy, printOrder(snap));
    return copy;
}

} // namespace tolvi::report
