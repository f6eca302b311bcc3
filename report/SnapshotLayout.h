#pragma once
// Where the bands of a frozen report fall on its paper, and the same report
// laid out again on another paper: the texts and bands stay, only the pages
// and the band positions change (align-to-bottom is measured on the paper).

#include "report/ReportRenderer.h"

#include <QPageLayout>
#include <memory>
#include <vector>

namespace tolvi::report {

// Fills snap.pages from the bands in print order, on snap.page's paper.
void layOutPages(ReportSnapshot& snap, const std::vector<PlacedBand>& order);

// The bands in print order, as the pages hold them.
std::vector<PlacedBand> printOrder(const ReportSnapshot& snap);

// A copy of the report laid out on that paper and orientation.
std::shared_ptr<ReportSnapshot> laidOutOn(const ReportSnapshot& snap, const QPageSize& paper,
                                          QPageLayout::Orientation orientation);

} // namespace tolvi::report
