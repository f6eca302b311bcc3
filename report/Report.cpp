/*
 * Holds the editable report (page settings, owned bands, data source) and freezes it into a
 * ReportSnapshot that page painting reads. snapshot() copies the bands, fixes the print order of
 * title, detail and summary bands, caches the bound field texts of every record and lays out the
 * pages. pageSource() and preview() hand that frozen copy on, so it holds no pointer back to this
 * report or its data.
 */
#include "report/Report.h"

#include "report/BandLayout.h"
#include "report/ReportRenderer.h"
#include "report/ReportUnits.h"
#include "report/SnapshotLayout.h"

#include <QPainter>

namespace tolvi::report {

Report::Report() {
    initReportFonts();
}

Report::~Report() = default;

double Report::resolution() const {
    return resolution_ > 0 ? resolution_ : displayResolution();
}

// At zoom 50 the millimetres per report pixel halve, so every band and item prints at half size.
double Report::mmPerPx() const {
    return pxToMm(1, resolution()) * page_.zoomPercent / 100.0;
}

Band* Report::addBand(BandKind kind, double heightPx) {
    // Each band lives on the heap, so the returned pointer stays valid as more bands are added,
    // for as long as the report lives.
    bands_.push_back(std::make_unique<Band>(kind, heightPx));
    return bands_.back().get();
}

ReportItem* Report::item(const QString& name) const {
    for (const auto& band : bands_)
        if (ReportItem* i = band->item(name))
            return i;
    return nullptr;
}

std::shared_ptr<const ReportSnapshot> Report::snapshot() const {
    auto snap = std::make_shared<ReportSnapshot>();
    snap->page = page_;
    snap->page.paper = page_.effectivePaper(); // the printer's paper of this moment
    snap->mmPerPx = mmPerPx();
    snap->contentTransform = contentTransform_;
    snap->bands.reserve(bands_.size());
    for (const auto& band : bands_)
        snap->bands.push_back(*band);

    const int records = data_ ? data_->recordCount() : 0;
    std::vector<PlacedBand> order;
    auto addKind = [&](BandKind kind, int record) {
        for (size_t i = 0; i < bands_.size(); ++i) {
            const Band& band = *bands_[i];
            if (band.kind() != kind)
                continue;
            // With no records, a report with data prints its detail bands once, with record -1,
            // only when they ask to print when empty; a report without data always prints them
            // once.
            if (kind == BandKind::Detail && record < 0 && data_ && !band.printWhenEmpty())
                continue;
            order.push_back({static_cast<int>(i), record, 0});
        }
    };
    addKind(BandKind::Title, -1);
    if (records > 0) {
        order.reserve(order.size() + static_cast<size_t>(records) * bands_.size());
        for (int r = 0; r < records; ++r)
            addKind(BandKind::Detail, r);
        // Each bound field's texts are read once for all records, even when several items show the
        // same field.
        for (const auto& band : bands_)
            for (const auto& item : band->items())
                if (item->isDataBound() && !snap->fieldTexts.contains(item->field())) {
                    QStringList texts;
                    texts.reserve(records);
                    for (int r = 0; r < records; ++r)
                        texts.append(data_->text(r, item->field()));
                    snap->fieldTexts.insert(item->field(), texts);
                }
    } else {
        addKind(BandKind::Detail, -1);
    }
    addKind(BandKind::Summary, -1);

    snap->printIfEmpty = printIfEmpty_;
    layOutPages(*snap, order);
    return snap;
}

PageSource Report::pageSource() const {
    std::shared_ptr<const ReportSnapshot> snap = snapshot();
    PageSource pages;
    pages.layout = snap->page.pageLayout();
    pages.pageCount = snap->pageCount();
    pages.title = title_;
    // The lambda holds the snapshot by shared pointer, keeping it alive for as long as the page
    // source may paint.
    pages.paintPage = [snap](QPainter& painter, int index) {
        paintReportPage(painter, *snap, index);
    };
    return pages;
}

void Report::preview(QWidget* parent) const {
    platform().preview(parent, pageSource());
}

} // namespace tolvi::report
