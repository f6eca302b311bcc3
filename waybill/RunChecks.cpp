/*
 * Runs the checks a print run makes before its preview opens. findCutTexts lists the texts that
 * overflow their boxes, itemOf maps each item back to a WaybillItem by name, and cutTextsQuestion
 * groups them per waybill, or once for all waybills when a batch text is not read from a record.
 * checkSingleRun first refuses a recipient whose three texts are blank. checkBatchRun attaches the
 * list's records to the report only while the question is built. senderCutHint measures the sender
 * texts on both reports, each at its own scale.
 */
#include "waybill/RunChecks.h"

#include "platform/Platform.h"
#include "report/CutTexts.h"
#include "report/TextBlock.h"
#include "waybill/CalibrationSample.h"
#include "waybill/DatasetReportData.h"
#include "waybill/WaybillForms.h"

#include <map>
#include <optional>
#include <set>

namespace tolvi {
namespace {

// Waybills named one by one in the question; a longer list would not fit
// on the screen, the count says how many there are.
constexpr int kListedWaybills = 10;

// Linear search for the waybill item whose name matches; report items outside that set give none
// and are left out of the question.
std::optional<WaybillItem> itemOf(const report::ReportItem* item) {
    for (WaybillItem w : kAllWaybillItems)
        if (waybillItemName(w) == item->name())
            return w;
    return std::nullopt;
}

// Captions follow the set's order, not the order the texts were found, so the same items are
// always named the same way.
QString captions(const std::set<WaybillItem>& items) {
    QStringList names;
    for (WaybillItem w : items)
        names.append(waybillItemCaption(w));
    return names.join(QStringLiteral("、"));
}

bool isBlank(const QString& text) {
    return text.trimmed().isEmpty();
}

// Blank text counts as fitting without being laid out; other text is laid out at this scale and
// fits when nothing is cut.
bool fitsItem(const report::ReportItem* item, const QString& text, double mmPerPx) {
    return isBlank(text) || !report::layoutText(*item, text, mmPerPx).cut;
}

} // namespace

QString emptyRecipientText() {
    return QStringLiteral("当前记录的收件人姓名、收件人手机和收件地址都是空的，无法打印快递单！");
}

QString cutTextsQuestion(const WaybillReport& form) {
    const auto snap = form.report().snapshot();
    const std::vector<report::CutText> cut = report::findCutTexts(*snap);
    if (cut.empty())
        return {};
    // Texts that are not read from a record (the sender's) are the same on
    // every waybill of a batch: named once for all of them.
    const bool batch = form.report().data() != nullptr;
    std::set<WaybillItem> everyWaybill;
    std::map<int, std::set<WaybillItem>> perWaybill;
    for (const report::CutText& c : cut) {
        const auto item = itemOf(c.item);
        if (!item)
            continue;
        if (batch && !c.item->isDataBound())
            everyWaybill.insert(*item);
        else
            perWaybill[std::max(0, c.record)].insert(*item);
    }
    // When some text is cut on every waybill, the count is all records (at least 1), not just
    // those with their own cuts: 30 records with the sender's address cut and 2 with cut names
    // gives 30.
    const int count = everyWaybill.empty() ? static_cast<int>(perWaybill.size())
                                           : std::max(1, form.report().data()->recordCount());
    QStringList lines{QStringLiteral("以下 %1 张快递单的内容超出格子，将被截断：").arg(count)};
    if (!everyWaybill.empty())
        lines.append(QStringLiteral("每张：") + captions(everyWaybill));
    const report::ReportItem* recipient = form.item(WaybillItem::RecipientName);
    int listed = 0;
    // perWaybill is a std::map, so waybills are listed by ascending record; 14 waybills list ten
    // and then one line for the other 4.
    for (const auto& [record, items] : perWaybill) {
        if (listed == kListedWaybills) {
            lines.append(QStringLiteral("……另有 %1 张")
                             .arg(static_cast<int>(perWaybill.size()) - kListedWaybills));
            break;
        }
        ++listed;
        // The name is read from the listed record in a batch and from the single record (-1)
        // otherwise; without a recipient item the line shows only the number.
        const QString name =
            recipient ? snap->itemText(*recipient, batch ? record : -1).trimmed() : QString();
        // Records count from 0, so the text shows record + 1.
        QString line = QStringLiteral("第 %1 张").arg(record + 1);
        if (!name.isEmpty())
            line += QStringLiteral("（%1）").arg(name);
        lines.append(line + QStringLiteral("：") + captions(items));
    }
    return lines.join(QLatin1Char('\n'));
}

bool checkSingleRun(QWidget* parent, const TForm8& form) {
    if (isBlank(form.QRLabel3->text()) && isBlank(form.QRLabel4->text()) &&
        isBlank(form.QRRichText2->text())) {
        platform().warning(parent, emptyRecipientText());
        return false;
    }
    const QString question = cutTextsQuestion(form);
    return question.isEmpty() ||
           platform().question(parent, question, QStringLiteral("内容超出格子"),
                               MsgButtons::ContinueCancel,
                               MsgButton::Continue) == MsgButton::Continue;
}

bool checkBatchRun(QWidget* parent, TForm9& form, const db::Dataset* list) {
    const DatasetReportData data(list);
    // data lives only in this function, so the report is detached again before returning and keeps
    // no pointer to it.
    form.report().setData(&data);
    const QString question = cutTextsQuestion(form);
    form.report().setData(nullptr);
    return question.isEmpty() ||
           platform().question(parent, question, QStringLiteral("内容超出格子"),
                               MsgButtons::ContinueCancel,
                               MsgButton::Continue) == MsgButton::Continue;
}

QString senderCutHint(const WaybillForms& forms, const QString& name, const QString& address) {
    std::set<WaybillItem> cut;
    // Both reports are measured because both print the sender panel's texts; an item cut on either
    // is named once, as the set drops the duplicate.
    for (const WaybillReport* form : {static_cast<const WaybillReport*>(&forms.single),
                                      static_cast<const WaybillReport*>(&forms.batch)}) {
        const double k = form->report().mmPerPx();
        if (!fitsItem(form->item(WaybillItem::SenderName), name, k))
            cut.insert(WaybillItem::SenderName);
        if (!fitsItem(form->item(WaybillItem::SenderAddress), address, k))
            cut.insert(WaybillItem::SenderAddress);
    }
    if (cut.empty())
        return {};
    return captions(cut) + QStringLiteral("超出格子，将被截断");
}

} // namespace tolvi
