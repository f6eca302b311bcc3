#pragma once
// Finds the texts a report would not print whole, before anyone prints it:
// a fixed box that leaves part of its text out, or a label that grows past
// the paper's edge.

#include "report/ReportRenderer.h"

#include <vector>

namespace tolvi::report {

struct CutText {
    int record = -1;                  // the record of the band, -1 for a band without one
    const ReportItem* item = nullptr; // an item of the snapshot's bands
};

// In the order the bands print, each item at most once per band.
std::vector<CutText> findCutTexts(const ReportSnapshot& report);

} // namespace tolvi::report
