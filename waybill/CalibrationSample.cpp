/*
 * Keeps two private waybill reports filled with sample sender and recipient texts: TForm8 for the
 * single run and TForm9 for the batch run. freeze turns the one chosen by kind_ into a report
 * snapshot. Every query (page layout, paper, band rectangle, item positions) and every paint reads
 * that snapshot, so setCourier and setReport both freeze again. The calibration is never stored in
 * the snapshot; it is applied at query or paint time as a transform.
 */
#include "waybill/CalibrationSample.h"

#include "waybill/CourierLayout.h"
#include "waybill/WaybillLayout.h"
#include "waybill/WaybillReport.h"

#include <QPainter>

namespace tolvi {

// A value outside the listed items gives empty text.
QString waybillItemCaption(WaybillItem item) {
    switch (item) {
    case WaybillItem::SenderName:
        return QStringLiteral("寄件人姓名");
    case WaybillItem::SenderPhone:
        return QStringLiteral("寄件人手机");
    case WaybillItem::SenderAddress:
        return QStringLiteral("寄件地址");
    case WaybillItem::SenderNameCopy:
        return QStringLiteral("寄件人姓名(副联)");
    case WaybillItem::RecipientName:
        return QStringLiteral("收件人姓名");
    case WaybillItem::RecipientPhone:
        return QStringLiteral("收件人手机");
    case WaybillItem::RecipientAddress:
        return QStringLiteral("收件地址");
    }
    return {};
}

namespace {

// The one record the sample batch report prints.
class SampleRecord : public report::ReportData {
public:
    // Reports one record and ignores the record index. Fields a, b and c give the same sample
    // recipient texts that the single form's labels hold, and any other field gives empty text.
    int recordCount() const override { return 1; }
    QString text(int, const QString& field) const override {
        if (field == QLatin1String("a"))
            return QStringLiteral("李四");
        if (field == QLatin1String("b"))
            return QStringLiteral("13900000000");
        if (field == QLatin1String("c"))
            return QStringLiteral("上海市浦东新区\n世纪大道200号");
        return {};
    }
};

} // namespace

CalibrationSample::CalibrationSample()
    : single_(std::make_unique<TForm8>()), batch_(std::make_unique<TForm9>()) {
    for (WaybillReport* form :
         {static_cast<WaybillReport*>(single_.get()), static_cast<WaybillReport*>(batch_.get())}) {
        // Transparent, so that the grid under the sample stays visible.
        form->band()->setTransparent(true);
        // Both forms get the same sample sender.
        setSenderItems(*form, QStringLiteral("张三"), QStringLiteral("13800000000"),
                       QStringLiteral("浙江省杭州市西湖区\n文三路100号"));
    }
    // Only the single form's labels get the recipient texts; the batch form takes them from
    // SampleRecord when it is frozen.
    single_->QRLabel3->setText(QStringLiteral("李四"));
    single_->QRLabel4->setText(QStringLiteral("13900000000"));
    single_->QRRichText2->setLines(QStringLiteral("上海市浦东新区\n世纪大道200号"));
    // Freezing in the constructor means snapshot_ is set before any query can read it.
    freeze();
}

CalibrationSample::~CalibrationSample() = default;

WaybillReport& CalibrationSample::form() const {
    if (kind_ == WaybillReportKind::Batch)
        return *batch_;
    return *single_;
}

void CalibrationSample::setCourier(Courier courier) {
    courier_ = courier;
    freeze();
}

void CalibrationSample::setReport(WaybillReportKind kind) {
    kind_ = kind;
    freeze();
}

void CalibrationSample::freeze() {
    WaybillReport& f = form();
    applyCourierLayout(f, courier_);
    // The content transform is reset so that the snapshot holds the uncalibrated layout.
    f.report().setContentTransform({});
    const SampleRecord record;
    // record is a local, so the form's data is set back to null right after the snapshot and keeps
    // no pointer to it.
    f.report().setData(kind_ == WaybillReportKind::Batch ? &record : nullptr);
    snapshot_ = f.report().snapshot();
    f.report().setData(nullptr);
}

QPageLayout CalibrationSample::pageLayout() const {
    return snapshot_->page.pageLayout();
}

QSizeF CalibrationSample::paperMm() const {
    return snapshot_->page.paperSizeMm();
}

QRectF CalibrationSample::bandRectMm() const {
    const double top = snapshot_->pages.at(0).at(0).topMm;
    // The band's height is in report pixels and is turned into millimetres with the snapshot's
    // mmPerPx.
    return QRectF(snapshot_->page.marginsMm.left(), top, snapshot_->page.bandWidthMm(),
                  form().band()->height() * snapshot_->mmPerPx);
}

std::optional<QPointF> CalibrationSample::itemPositionMm(WaybillItem item,
                                                         const PrintCalibration& c) const {
    const auto pos = courierLayout(courier_).position(item);
    if (!pos)
        return std::nullopt;
    // Layout positions are in report pixels. For example, (100, 40) at 0.25 mm per pixel becomes
    // (25, 10) mm into the band, is then calibrated about the band's corner and placed from the
    // band's top-left.
    const QPointF inBand = QPointF(*pos) * snapshot_->mmPerPx;
    return bandRectMm().topLeft() + c.transform().map(inBand);
}

void CalibrationSample::paint(QPainter& painter, const PrintCalibration& c) const {
    // Works on a copy, so the shared snapshot stays uncalibrated for the next query.
    report::ReportSnapshot snap = *snapshot_;
    snap.contentTransform = c.transform();
    report::paintReportPage(painter, snap, 0);
}

} // namespace tolvi
