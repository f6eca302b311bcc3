#pragma once
// Private single and batch waybill reports placed for one courier, with
// sample texts: they tell where the single or the batch run puts the band
// (page 1's) and each item on the paper, and paint the sample waybill for the
// calibration preview. The program's own reports are never touched.

#include "report/ReportRenderer.h"
#include "waybill/Calibration.h"
#include "waybill/Courier.h"
#include "waybill/WaybillItem.h"
#include "waybill/WaybillReportKind.h"

#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <array>
#include <memory>
#include <optional>

class QPainter;

namespace tolvi {

class TForm8;
class TForm9;
class WaybillReport;

QString waybillItemCaption(WaybillItem item); // "寄件人姓名", …

class CalibrationSample {
public:
    CalibrationSample();
    ~CalibrationSample();
    CalibrationSample(const CalibrationSample&) = delete;
    CalibrationSample& operator=(const CalibrationSample&) = delete;

    void setCourier(Courier courier);
    Courier courier() const { return courier_; }
    void setReport(WaybillReportKind kind);
    WaybillReportKind reportKind() const { return kind_; }

    QPageLayout pageLayout() const; // the sheet, with no margins
    QSizeF paperMm() const;
    QRectF bandRectMm() const; // on the paper, as laid out without calibration
    // Where the item's top-left corner lands on the paper; nullopt for an item
    // the courier's table gives no position.
    std::optional<QPointF> itemPositionMm(WaybillItem item, const PrintCalibration& c) const;
    // The sample waybill as a calibrated single run would print it.
    void paint(QPainter& painter, const PrintCalibration& c) const;

private:
    void freeze();
    WaybillReport& form() const;

    Courier courier_ = Courier::STO;
    WaybillReportKind kind_ = WaybillReportKind::Single;
    std::unique_ptr<TForm8> single_;
    std::unique_ptr<TForm9> batch_;
    std::shared_ptr<const report::ReportSnapshot> snapshot_;
};

} // namespace tolvi
