#include "waybill/PrintRuns.h"

#include "data/db/Dataset.h"
#include "platform/Platform.h"
#include "waybill/DatasetReportData.h"
#include "waybill/FillWaybillNumbers.h"
#include "waybill/MarkPrinted.h"
#include "waybill/RunChecks.h"
#include "waybill/WaybillLayout.h"
#include "waybill/WaybillPages.h"
#include "waybill/WaybillReport.h"

namespace tolvi {

namespace {

// The report frozen for the run; the pages are laid out and calibrated for
// the printer later, when the preview knows it.
std::shared_ptr<const WaybillRun> startRun(report::Report& report, Courier courier,
                                           WaybillReportKind kind, QList<qint64> recordIds,
                                           db::Dataset* list,
                                           const std::function<void()>& reloadList) {
    auto run = std::make_shared<WaybillRun>();
    run->courier = courier;
    run->kind = kind;
    report.setContentTransform({});
    run->report = report.snapshot();
    run->recordIds = std::move(recordIds);
    db::Connection* connection = list->connection();
    std::function<void()> reload = reloadList;
    if (!reload)
        reload = [list] {
            const QString sort = list->sortSpec();
            list->open();
            if (!sort.isEmpty())
                list->sort(sort);
        };
    run->printed = [connection, reload, courier, kind](QWidget* parent,
                                                       const QList<qint64>& printed) {
        offerToMarkPrinted(parent, connection, printed, reload);
        // A batch is a stack of forms whose numbers follow each other.
        if (kind == WaybillReportKind::Batch)
            offerToFillWaybillNumbers(parent, connection, printed, courier, reload);
    };
    return run;
}

} // namespace

QString noRecordToPrintText() {
    return QStringLiteral("列表中没有记录，无法打印快递单！");
}

void printSingleWaybill(QWidget* parent, TForm8& form, Courier courier, db::Dataset* list,
                        const SenderTexts& sender, const std::function<void()>& reloadList) {
    setSenderItems(form, sender.name, sender.mobile, sender.address);
    if (!list || !list->isOpen() || list->recNo() < 0 || list->recNo() >= list->recordCount()) {
        platform().warning(parent, noRecordToPrintText());
        return;
    }
    // asString reads NULL as the empty text, as the batch report prints it.
    form.QRLabel3->setText(list->fieldByName(QStringLiteral("a")).asString());
    form.QRLabel4->setText(list->fieldByName(QStringLiteral("b")).asString());
    form.QRRichText2->setLines(list->fieldByName(QStringLiteral("c")).asString());
    applyCourierLayout(form, courier);
    if (!checkSingleRun(parent, form))
        return;
    form.report().setData(nullptr);
    platform().preview(parent,
                       waybillPages(startRun(form.report(), courier, WaybillReportKind::Single,
                                             {list->rowid(list->recNo())}, list, reloadList)));
}

void printBatchWaybills(QWidget* parent, TForm9& form, Courier courier, db::Dataset* list,
                        const SenderTexts& sender, const std::function<void()>& reloadList) {
    setSenderItems(form, sender.name, sender.mobile, sender.address);
    applyCourierLayout(form, courier);
    // An empty list would preview one blank page, and printing it would feed
    // a courier's form through the printer for nothing.
    if (!list || !list->isOpen() || list->recordCount() == 0) {
        platform().warning(parent, noRecordToPrintText());
        return;
    }
    if (!checkBatchRun(parent, form, list))
        return;
    // The pages take their copy of the records before the preview opens.
    const DatasetReportData data(list);
    form.report().setData(&data);
    QList<qint64> ids;
    ids.reserve(list->recordCount());
    for (int r = 0; r < list->recordCount(); ++r)
        ids.append(list->rowid(r));
    const PageSource pages = waybillPages(
        startRun(form.report(), courier, WaybillReportKind::Batch, ids, list, reloadList));
    form.report().setData(nullptr);
    platform().preview(parent, pages);
}

} // namespace tolvi
