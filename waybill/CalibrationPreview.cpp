/*
 * Widget that draws part of the sheet, scaled to fit and measured in millimetres. Each setter
 * passes its value to the CalibrationSample or a private field and schedules a repaint. paintEvent
 * maps shownAreaMm onto the widget and draws, from bottom to top: the grid, the band outline, grey
 * crosshairs at the uncalibrated positions, the sample painted with the calibration, red
 * crosshairs at the calibrated positions, and the unprintable shading.
 */
#include "waybill/CalibrationPreview.h"

#include "waybill/CalibrationDrawing.h"

#include <QPainter>
#include <algorithm>

namespace tolvi {

CalibrationPreview::CalibrationPreview(QWidget* parent) : QWidget(parent) {
    setAccessibleName(QStringLiteral("校准预览"));
    setMinimumSize(480, 260);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void CalibrationPreview::setCourier(Courier courier) {
    sample_.setCourier(courier);
    update();
}

void CalibrationPreview::setReport(WaybillReportKind kind) {
    sample_.setReport(kind);
    update();
}

void CalibrationPreview::setCalibration(const PrintCalibration& c) {
    // Clamped, so the preview never shows a value that a print run would not apply.
    calibration_ = c.clamped();
    update();
}

void CalibrationPreview::setUnprintableMargins(const QMarginsF& marginsMm) {
    margins_ = marginsMm;
    update();
}

QRectF CalibrationPreview::shownAreaMm() const {
    // The waybill sits on the lower edge: show it with room for the largest
    // upward offset, down to the paper's edge.
    const QSizeF paper = sample_.paperMm();
    // For example, with a band top of 200 mm and a kMaxOffsetMm of 10, the shown area starts at
    // 188 mm. The max with 0 keeps it on the paper.
    const double top =
        std::max(0.0, sample_.bandRectMm().top() - PrintCalibration::kMaxOffsetMm - 2);
    return QRectF(0, top, paper.width(), paper.height() - top);
}

void CalibrationPreview::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    const QRectF area = shownAreaMm();
    if (area.isEmpty())
        return;
    const double border = 8;
    // Taking the smaller ratio keeps the whole area visible and undistorted. A widget smaller than
    // its borders gives a scale of zero or less, and then nothing but the grey background is
    // drawn.
    const double scale =
        std::min((width() - 2 * border) / area.width(), (height() - 2 * border) / area.height());
    if (scale <= 0)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // The order matters: the view is centred in widget pixels first, then scaled to millimetres,
    // then shifted so that the area's top-left lands at the centred origin.
    p.translate((width() - area.width() * scale) / 2, (height() - area.height() * scale) / 2);
    p.scale(scale, scale);
    p.translate(-area.topLeft());
    p.setClipRect(area);

    p.fillRect(area, Qt::white);
    paintMillimetreGrid(p, area, area.top() + 0.5, 0.5);
    QPen band(QColor(150, 150, 150));
    band.setWidthF(0.2);
    band.setStyle(Qt::DashLine);
    p.setPen(band);
    p.drawRect(sample_.bandRectMm());
    // The grey crosshairs are drawn before the sample and the red ones after it, so the calibrated
    // marks stay on top.
    for (WaybillItem item : kAllWaybillItems)
        if (const auto at = sample_.itemPositionMm(item, PrintCalibration{}))
            paintCrosshair(p, *at, 3, QColor(150, 150, 150));
    sample_.paint(p, calibration_);
    for (WaybillItem item : kAllWaybillItems)
        if (const auto at = sample_.itemPositionMm(item, calibration_))
            paintCrosshair(p, *at, 3, QColor(210, 0, 0));
    // Shading is drawn last so it covers everything that falls in the margins.
    shadeUnprintable(p, sample_.paperMm(), margins_);
}

} // namespace tolvi
