/*
 * Builds a fixed sales-slip report on A4 once, in the constructor: title, customer and
 * column-header bands, one detail band of bound fields, and summary bands with the amount in
 * figures and in capitals plus the signature line. printSalesSlip fills the labels from its
 * inputs, wraps the detail dataset in DetailRows, previews the report and then detaches the data
 * again. amountInCapitals passes on any refusal messages before the capitals go onto the slip.
 */
#include "sales/Form22.h"

#include "data/db/Dataset.h"
#include "platform/Platform.h"
#include "sales/AmountInCapitals.h"

#include <QDate>

namespace tolvi {

using report::Band;
using report::BandFrame;
using report::BandKind;
using report::HAlign;
using report::ReportItem;

namespace {

// The detail dataset in its current order; NULL reads as the empty text.
class DetailRows : public report::ReportData {
public:
    explicit DetailRows(const db::Dataset* d) : d_(d) {}
    // A missing or closed dataset reads as no records, and the detail band, which prints when
    // empty, then appears once with no data.
    int recordCount() const override { return d_ && d_->isOpen() ? d_->recordCount() : 0; }
    QString text(int record, const QString& field) const override {
        const int column = d_ ? d_->fieldIndex(field) : -1;
        if (column < 0)
            return {};
        // Reads by record index through the const dataset, never through its current record.
        return db::Field(field, d_->value(record, column)).asString();
    }

private:
    const db::Dataset* d_;
};

report::ReportFont songti(double points, bool bold = false, bool underline = false) {
    report::ReportFont f;
    f.family = QStringLiteral("宋体");
    f.pointSize = points;
    f.bold = bold;
    f.underline = underline;
    return f;
}

// A text that sizes itself to its content; alignment names the edge it keeps.
ReportItem* text(Band* band, const QString& name, double x, double y, double width,
                 const QString& content = {}, double points = 11, HAlign align = HAlign::Left,
                 bool bold = false) {
    // Fonts above 12 points get a 24-pixel box and smaller ones 18; the box grows with its text
    // either way.
    ReportItem* item = band->addLabel(name, x, y, width, points > 12 ? 24 : 18, content);
    item->setFont(songti(points, bold));
    item->setAlignment(align);
    item->setAutoSize(true);
    return item;
}

ReportItem* centred(Band* band, const QString& name, double centreX, double y, double points,
                    bool bold = false) {
    // The 200-pixel box spans centreX ± 100, and a growing centred label keeps that centre: at
    // 328, a text 120 wide ends up from 268 to 388.
    const double width = 200;
    return text(band, name, centreX - width / 2, y, width, {}, points, HAlign::Center, bold);
}

// The header and detail bands both draw these rules, so their columns line up; each detail field
// sits between two of them, as "3" runs from 388 to 438 between 384 and 448.
const double kColumnRules[] = {160, 328, 384, 448, 512, 584};

void addColumnRules(Band* band) {
    for (double x : kColumnRules)
        band->addVerticalLine(x, 0, band->height());
}

ReportItem* field(Band* band, const QString& f, double x, double width, HAlign align) {
    ReportItem* item = band->addDbText(QStringLiteral("QRDBText_") + f, f, x, 6, width, 18);
    item->setFont(songti(11));
    item->setAlignment(align);
    return item;
}

// The customer texts: a NULL field leaves the whole line empty.
QString captioned(const db::Dataset* d, const QString& caption, const QString& name) {
    // The empty text also covers a dataset that is missing or closed, one with no current record
    // and one without that field.
    if (!d || !d->isOpen() || d->recNo() < 0 || d->fieldIndex(name) < 0)
        return {};
    const db::Field f = d->fieldByName(name);
    return f.isNull() ? QString() : caption + f.asString();
}

} // namespace

Tform22::Tform22(QObject* parent) : QObject(parent) {
    auto& page = report_.page();
    page.paper = QPageSize(QPageSize::A4);
    page.orientation = QPageLayout::Portrait;
    page.marginsMm = QMarginsF(15, 10, 15, 10);
    page.zoomPercent = 100;
    // A fixed resolution keeps the slip's millimetre sizes the same whatever screen it is
    // previewed on.
    report_.setResolution(96);
    report_.setTitle(QStringLiteral("销售单"));
    report_.setPrintIfEmpty(true);

    Band* title = report_.addBand(BandKind::Title, 80);
    QRLabelTitle = centred(title, QStringLiteral("QRLabelTitle"), 328, 12, 16, true);
    // Two rules at neighbouring heights form a double underline beneath the title.
    title->addHorizontalLine(120, 33, 389);
    title->addHorizontalLine(120, 34, 389);
    QRLabelAddress = centred(title, QStringLiteral("QRLabelAddress"), 311, 46, 10);
    QRLabelNumber = text(title, QStringLiteral("QRLabelNumber"), 512, 43, 160);

    Band* customer = report_.addBand(BandKind::Title, 28);
    customer->setFrame(BandFrame::topLeftRight());
    QRLabelCustomer = text(customer, QStringLiteral("QRLabelCustomer"), 16, 6, 300);
    text(customer, QStringLiteral("QRLabelContact"), 336, 6, 80, QStringLiteral("联系人："));
    QRLabelDate = text(customer, QStringLiteral("QRLabelDate"), 504, 6, 170);

    Band* customer2 = report_.addBand(BandKind::Title, 28);
    customer2->setFrame(BandFrame::topLeftRight());
    QRLabelCustomerAddress = text(customer2, QStringLiteral("QRLabelCustomerAddress"), 16, 6, 300);
    QRLabelTelephone = text(customer2, QStringLiteral("QRLabelTelephone"), 336, 6, 300);

    Band* header = report_.addBand(BandKind::Title, 32);
    header->setFrame(BandFrame::topLeftRight());
    const std::pair<double, const char*> titles[] = {
        {40, "商品名称"}, {208, "规格型号"}, {339, "类别"}, {395, "数 量"},
        {459, "单 价"},   {528, "金 额"},    {608, "备 注"}};
    // Names the header labels QRLabelHeader1 to QRLabelHeader7 in the order of titles.
    int n = 0;
    for (const auto& [x, caption] : titles)
        text(header, QStringLiteral("QRLabelHeader%1").arg(++n), x, 8, 80,
             QString::fromUtf8(caption), 11, HAlign::Left, true);
    addColumnRules(header);

    Band* detail = report_.addBand(BandKind::Detail, 28);
    detail->setFrame(BandFrame::topLeftRight());
    // With no detail records the slip still prints one empty ruled row, since snapshot keeps a
    // print-when-empty detail band with record -1.
    detail->setPrintWhenEmpty(true);
    field(detail, QStringLiteral("a"), 8, 145, HAlign::Left);
    field(detail, QStringLiteral("b"), 168, 153, HAlign::Left);
    field(detail, QStringLiteral("d"), 330, 44, HAlign::Center);
    field(detail, QStringLiteral("3"), 388, 50, HAlign::Right);
    field(detail, QStringLiteral("2"), 452, 50, HAlign::Right);
    field(detail, QStringLiteral("4"), 516, 58, HAlign::Right);
    addColumnRules(detail);

    Band* summary = report_.addBand(BandKind::Summary, 40);
    summary->setFrame(BandFrame::all());
    text(summary, QStringLiteral("QRLabelTotal"), 19, 5, 40, QStringLiteral("合 计"));
    text(summary, QStringLiteral("QRLabelRmb"), 15, 21, 40, QStringLiteral("人民币"));
    QRLabelCapitals = text(summary, QStringLiteral("QRLabelCapitals"), 57, 12, 440);
    summary->addVerticalLine(512, 0, 40);
    QRLabelFigures = text(summary, QStringLiteral("QRLabelFigures"), 528, 12, 140);
    QRLabelFigures->setFont(songti(11, false, true));

    Band* signature = report_.addBand(BandKind::Summary, 32);
    text(signature, QStringLiteral("QRLabelReceiver"), 24, 8, 80, QStringLiteral("收货人："));
    text(signature, QStringLiteral("QRLabelDeliverer"), 248, 8, 80, QStringLiteral("送货人："));
    QRLabelIssuer = text(signature, QStringLiteral("QRLabelIssuer"), 494, 8, 180);

    // A third summary band, 40 pixels high and with no items, ends the report after the
    // signatures.
    report_.addBand(BandKind::Summary, 40);
}

QString amountInCapitals(const QString& amount, QWidget* parent) {
    const CapitalsResult r = convertAmountInCapitals(amount);
    // Each message goes to platform().information in turn: a bad character gives two messages, any
    // other refusal one, and a refused amount returns empty text.
    for (const QString& m : r.messages)
        platform().information(parent, m);
    return r.text;
}

void Tform22::printSalesSlip(const SalesSlipInputs& in, QWidget* parent) {
    QRLabelNumber->setText(QStringLiteral("单 号：") + in.customerNumber);
    QRLabelCustomer->setText(
        captioned(in.details, QStringLiteral("客户名称："), QStringLiteral("g")));
    QRLabelCustomerAddress->setText(
        captioned(in.details, QStringLiteral("客户地址："), QStringLiteral("h")));
    QRLabelTelephone->setText(
        captioned(in.details, QStringLiteral("联系电话："), QStringLiteral("i")));
    QRLabelTitle->setText(in.companyName);
    QRLabelAddress->setText(in.addressLine);
    // The date is the day of printing, not a date taken from the inputs.
    QRLabelDate->setText(QStringLiteral("开单日期：") +
                         QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    // A refused amount leaves only the "（大写） " prefix here, while the figures label still shows
    // the raw amount text.
    QRLabelCapitals->setText(QStringLiteral("（大写） ") +
                             amountInCapitals(in.amountFooter, parent));
    QRLabelFigures->setText(QStringLiteral("￥") + in.amountFooter);
    QRLabelIssuer->setText(QStringLiteral("制单人：") + in.operatorName);

    const DetailRows rows(in.details);
    // rows lives on this stack frame, so the data pointer is cleared right after the preview,
    // before rows goes out of scope.
    report_.setData(&rows);
    report_.preview(parent);
    report_.setData(nullptr);
}

} // namespace tolvi
