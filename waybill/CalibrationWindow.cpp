/*
 * Dialog where the seller picks a printer, courier and report, edits four calibration numbers and
 * saves them. loadStored records which selection the values on screen belong to (loadedPrinter_,
 * loadedCourier_, loadedReport_) and keeps their stored value in stored_. Edits reach the preview
 * through valuesChanged. Changing any selection, or closing the dialog, first runs offerToSave
 * against the recorded selection and then loads the next one. Printing the page and resetting use
 * the values on screen without saving them.
 */
#include "waybill/CalibrationWindow.h"

#include "platform/Platform.h"
#include "waybill/CalibrationPage.h"
#include "waybill/CalibrationPreview.h"
#include "waybill/CalibrationPrinters.h"
#include "waybill/CalibrationStore.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tolvi {
namespace {

QDoubleSpinBox* numberBox(double lo, double hi, double value, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(lo, hi);
    box->setDecimals(1);
    box->setSingleStep(0.1);
    box->setValue(value);
    // With keyboard tracking on, valueChanged fires on each keystroke, so the preview follows
    // typing.
    box->setKeyboardTracking(true);
    return box;
}

} // namespace

QString CalibrationWindow::savedText() {
    return QStringLiteral("校准值已保存。");
}

QString CalibrationWindow::unsavedQuestionText() {
    return QStringLiteral("校准值已修改但尚未保存，是否保存？");
}

CalibrationWindow::CalibrationWindow(QWidget* parent, const QStringList& printers)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("打印校准"));
    setAccessibleName(windowTitle());

    printerBox_ = new QComboBox(this);
    // When the caller passes an empty list, the box is filled from calibrationPrinterNames.
    printerBox_->addItems(printers.isEmpty() ? calibrationPrinterNames() : printers);
    courierBox_ = new QComboBox(this);
    for (Courier c : kAllCouriers)
        courierBox_->addItem(courierCaption(c), int(c));
    reportBox_ = new QComboBox(this);
    for (WaybillReportKind k : {WaybillReportKind::Single, WaybillReportKind::Batch})
        reportBox_->addItem(waybillReportCaption(k), int(k));
    // The box ranges come from PrintCalibration's limits, and the scale boxes start at 100, which
    // means no scaling.
    const double maxOffset = PrintCalibration::kMaxOffsetMm;
    offsetX_ = numberBox(-maxOffset, maxOffset, 0, this);
    offsetY_ = numberBox(-maxOffset, maxOffset, 0, this);
    scaleX_ = numberBox(PrintCalibration::kMinScalePercent, PrintCalibration::kMaxScalePercent, 100,
                        this);
    scaleY_ = numberBox(PrintCalibration::kMinScalePercent, PrintCalibration::kMaxScalePercent, 100,
                        this);

    auto* form = new QFormLayout;
    auto addRow = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        // The buddy lets the label's focus go to its field, and the field takes the caption as its
        // accessible name.
        label->setBuddy(field);
        field->setAccessibleName(caption);
        form->addRow(label, field);
    };
    addRow(QStringLiteral("打印机："), printerBox_);
    addRow(QStringLiteral("快递公司："), courierBox_);
    addRow(QStringLiteral("报表："), reportBox_);
    addRow(QStringLiteral("水平偏移(毫米)："), offsetX_);
    addRow(QStringLiteral("垂直偏移(毫米)："), offsetY_);
    addRow(QStringLiteral("水平缩放(%)："), scaleX_);
    addRow(QStringLiteral("垂直缩放(%)："), scaleY_);

    auto* hint = new QLabel(
        QStringLiteral(
            "偏移为正时文字向右、向下移动；缩放以快递单左上角为基准。\n"
            "先打印校准页，叠在空白面单上对着光读出偏差，再填入并保存。\n"
            "灰色十字为面单原位置，红色十字为校准后的位置，阴影为打印机不能打印的边距。"),
        this);
    hint->setWordWrap(true);
    marginsLabel_ = new QLabel(this);

    auto* top = new QHBoxLayout;
    top->addLayout(form);
    auto* notes = new QVBoxLayout;
    notes->addWidget(hint);
    notes->addWidget(marginsLabel_);
    notes->addStretch();
    top->addLayout(notes, 1);

    preview_ = new CalibrationPreview(this);

    printPage_ = new QPushButton(QStringLiteral("打印校准页"), this);
    reset_ = new QPushButton(QStringLiteral("恢复默认"), this);
    save_ = new QPushButton(QStringLiteral("保存"), this);
    close_ = new QPushButton(QStringLiteral("关闭"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(printPage_);
    buttons->addWidget(reset_);
    buttons->addStretch();
    buttons->addWidget(save_);
    buttons->addWidget(close_);
    for (QPushButton* b : {printPage_, reset_, save_, close_}) {
        b->setAccessibleName(b->text());
        // With auto-default off, pressing Enter in a number box presses no button, so it cannot
        // save or close by accident.
        b->setAutoDefault(false);
    }

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(preview_, 1);
    layout->addLayout(buttons);
    resize(820, 640);

    connect(printPage_, &QPushButton::clicked, this, &CalibrationWindow::printCalibrationPage);
    connect(reset_, &QPushButton::clicked, this, &CalibrationWindow::resetToNone);
    connect(save_, &QPushButton::clicked, this, &CalibrationWindow::save);
    // Close rejects, and rejecting runs through done, where unsaved values are offered for saving.
    connect(close_, &QPushButton::clicked, this, &QDialog::reject);
    // These are connected only after the boxes are filled, so filling them does not call
    // selectionChanged before the preview exists.
    connect(printerBox_, &QComboBox::currentIndexChanged, this,
            &CalibrationWindow::selectionChanged);
    connect(courierBox_, &QComboBox::currentIndexChanged, this,
            &CalibrationWindow::selectionChanged);
    connect(reportBox_, &QComboBox::currentIndexChanged, this,
            &CalibrationWindow::selectionChanged);
    for (QDoubleSpinBox* box : {offsetX_, offsetY_, scaleX_, scaleY_})
        connect(box, &QDoubleSpinBox::valueChanged, this, &CalibrationWindow::valuesChanged);

    // Called last, once the preview and every box exist, so the first selection's stored values
    // are shown.
    loadStored();
}

QString CalibrationWindow::printerName() const {
    return printerBox_->currentText();
}

Courier CalibrationWindow::courier() const {
    return Courier(courierBox_->currentData().toInt());
}

WaybillReportKind CalibrationWindow::reportKind() const {
    return WaybillReportKind(reportBox_->currentData().toInt());
}

void CalibrationWindow::selectReport(WaybillReportKind kind) {
    // A kind that is not in the box makes findData return -1, which leaves no item selected.
    reportBox_->setCurrentIndex(reportBox_->findData(int(kind)));
}

void CalibrationWindow::selectPrinter(const QString& name) {
    printerBox_->setCurrentIndex(printerBox_->findText(name));
}

void CalibrationWindow::selectCourier(Courier courier) {
    courierBox_->setCurrentIndex(courierBox_->findData(int(courier)));
}

PrintCalibration CalibrationWindow::calibration() const {
    // Clamped again even though the boxes enforce their ranges, so callers always get values
    // inside the limits.
    return PrintCalibration{offsetX_->value(), offsetY_->value(), scaleX_->value(),
                            scaleY_->value()}
        .clamped();
}

void CalibrationWindow::setCalibration(const PrintCalibration& c) {
    const PrintCalibration v = c.clamped();
    // loading_ stops valuesChanged during the four setValue calls, so the preview is not shown a
    // mix of old and new values. The single call below then updates it once.
    loading_ = true;
    offsetX_->setValue(v.offsetXMm);
    offsetY_->setValue(v.offsetYMm);
    scaleX_->setValue(v.scaleXPercent);
    scaleY_->setValue(v.scaleYPercent);
    loading_ = false;
    valuesChanged();
}

void CalibrationWindow::valuesChanged() {
    if (!loading_)
        preview_->setCalibration(calibration());
}

void CalibrationWindow::loadStored() {
    loadedPrinter_ = printerName();
    loadedCourier_ = courier();
    loadedReport_ = reportKind();
    stored_ = loadCalibration(loadedPrinter_, loadedCourier_, loadedReport_);
    preview_->setCourier(loadedCourier_);
    preview_->setReport(loadedReport_);
    // The unprintable margins depend on both the printer and the sample's paper, so they are
    // looked up again on every load.
    const QMarginsF m = unprintableMarginsMm(loadedPrinter_, preview_->paper());
    preview_->setUnprintableMargins(m);
    // Which printer, courier and report the values are for, stated plainly:
    // each is calibrated on its own.
    const QString forWhat = QStringLiteral("以下校准值用于：打印机“%1”，%2，%3")
                                .arg(loadedPrinter_, courierCaption(loadedCourier_),
                                     waybillReportCaption(loadedReport_));
    marginsLabel_->setText(forWhat + QLatin1Char('\n') +
                           (m.isNull()
                                ? QStringLiteral("不能打印的边距：无")
                                : QStringLiteral("不能打印的边距(毫米)：左 %1  上 %2  右 %3  下 %4")
                                      .arg(m.left(), 0, 'f', 1)
                                      .arg(m.top(), 0, 'f', 1)
                                      .arg(m.right(), 0, 'f', 1)
                                      .arg(m.bottom(), 0, 'f', 1)));
    setCalibration(stored_);
}

// Values typed for one printer and courier are not silently dropped when
// the seller moves on to another or closes the window.
void CalibrationWindow::offerToSave() {
    // The values are compared with stored_ from the previous load. By the time this runs from
    // selectionChanged the combo box has already changed, which is why saving uses the loaded
    // names and not printerName().
    if (calibration() == stored_)
        return;
    if (platform().question(this, unsavedQuestionText(), windowTitle(), MsgButtons::YesNo,
                            MsgButton::Yes) == MsgButton::Yes) {
        saveCalibration(loadedPrinter_, loadedCourier_, calibration(), loadedReport_);
        // Updated so that the done call that follows does not ask a second time.
        stored_ = calibration();
    }
}

void CalibrationWindow::selectionChanged() {
    offerToSave();
    // The order matters: the old values are offered for saving before loadStored replaces them.
    loadStored();
}

void CalibrationWindow::save() {
    saveCalibration(printerName(), courier(), calibration(), reportKind());
    // Read back so that stored_ matches what loadCalibration returns, and the next comparison in
    // offerToSave sees no change.
    stored_ = loadCalibration(printerName(), courier(), reportKind());
    platform().information(this, savedText(), windowTitle());
}

void CalibrationWindow::resetToNone() {
    // Only the boxes change; the reset stays unsaved until Save is pressed, so closing still asks.
    setCalibration(PrintCalibration{});
}

void CalibrationWindow::printCalibrationPage() {
    // The page shows the values on screen, saved or not, on the printer currently chosen.
    platform().preview(
        this, calibrationPageSource(courier(), calibration(), printerName(), reportKind()));
}

void CalibrationWindow::done(int result) {
    // Every way of closing the dialog (the Close button, Escape, the window's close button) ends
    // in done, so unsaved values are always offered for saving.
    offerToSave();
    QDialog::done(result);
}

void showCalibrationWindow(QWidget* parent) {
    // Runs modally and is destroyed when exec returns.
    CalibrationWindow window(parent);
    window.exec();
}

} // namespace tolvi
