// Single and batch print runs end to end: the real list dataset on a real
// data.mdb, the courier menu, the report engine, a PDF read back in mm.

#include "data/Dm.h"
#include "data/Schema.h"
#include "support/TestEnv.h"
#include "waybill/CourierLayout.h"
#include "waybill/CourierMenu.h"
#include "waybill/PrintRuns.h"
#include "waybill/WaybillForms.h"
#include "waybill/WaybillReport.h"

#include <QMenu>
#include <QTest>

using namespace tolvi;

namespace {

// Converts report pixels at 96 per inch to millimetres, about 0.2646 mm per px. Layout positions
// are in px, while the PDF words are read back in mm.
constexpr double kMmPerPx = 25.4 / 96;
// The address holds two lines, so the seven items of a waybill give eight words in the PDF.
const SenderTexts kSender{QStringLiteral("SName"), QStringLiteral("13911112222"),
                          QStringLiteral("SAddr1\nSAddr2")};

// One word that must be found in the PDF, with its page counted from 0.
struct Expect {
    QString text;
    int page;
    double x, y; // mm from the paper's top-left corner
};

// Formats every word as text@page(x,y) with one decimal, so a failed check lists everything the
// PDF held.
QString describe(const QList<test::PdfWord>& words) {
    QStringList s;
    for (const auto& w : words)
        s.append(QStringLiteral("%1@%2(%3,%4)")
                     .arg(w.text)
                     .arg(w.page)
                     .arg(w.xMin, 0, 'f', 1)
                     .arg(w.yMin, 0, 'f', 1));
    return s.join(QLatin1Char(' '));
}

// Each expectation needs some word with the same text and page whose top-left corner lies within
// 0.5 mm on both axes. Words that no expectation names are allowed.
void expectWords(const QList<test::PdfWord>& words, const QList<Expect>& expects) {
    for (const Expect& e : expects) {
        bool found = false;
        for (const auto& w : words)
            found = found || (w.text == e.text && w.page == e.page &&
                              std::abs(w.xMin - e.x) < 0.5 && std::abs(w.yMin - e.y) < 0.5);
        QVERIFY2(found, qPrintable(QStringLiteral("%1 expected on page %2 at (%3, %4); got %5")
                                       .arg(e.text)
                                       .arg(e.page)
                                       .arg(e.x)
                                       .arg(e.y)
                                       .arg(describe(words))));
    }
}

// The seven texts of one waybill whose band's top lies bandTop mm down the page.
QList<Expect> waybillTexts(const QList<QPointF>& pos, int page, double bandTop, const QString& name,
                           const QString& phone, const QString& addr) {
    // These follow the item order of pos. The sender name appears twice, the second time as its
    // copy. Only SAddr1 is expected at the address item's point, because SAddr2 sits on the next
    // line.
    const QStringList texts{
        kSender.name, kSender.mobile, QStringLiteral("SAddr1"), kSender.name, name, phone, addr};
    QList<Expect> e;
    // The 10 mm is the page's left offset. For example, an item at (88, 173) px lies at x = 10 +
    // 88 × 0.2646 ≈ 33.3 mm and y = bandTop + 45.8 mm.
    for (int i = 0; i < kWaybillItemCount; ++i)
        e.append({texts[i], page, 10 + pos[i].x() * kMmPerPx, bandTop + pos[i].y() * kMmPerPx});
    return e;
}

// The band tops of the batch report: page 1 bottom, then top and bottom.
std::pair<int, double> batchPlace(int record) {
    // The 435 px band is about 115.1 mm high, so a band resting 8 mm above the 297 mm paper's
    // bottom starts at about 173.9 mm.
    const double bottom = 297 - 8 - 435 * kMmPerPx;
    if (record == 0)
        return {0, bottom};
    // Record 0 is alone at the bottom of page 0. Record 1 goes to the top of page 1, record 2 to
    // the bottom of page 1, and record 3 to the top of page 2. The top band starts 10 mm down.
    return {(record + 1) / 2, record % 2 ? 10.0 : bottom};
}

} // namespace

class TestPrintRuns : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void everyCourierSingleAndBatch_data();
    void everyCourierSingleAndBatch();
    void zjsSenderNameCopyKeepsPreviousPosition();
    void longSenderNameWrapsAndIsCut();
    void addressCutAtItsBox();
    void batchFollowsFilterAndSort();
    void emptyList();
    void nullRecipientFieldsPrintEmpty();
    void singleRunRefusesEmptyRecipient_data();
    void singleRunRefusesEmptyRecipient();
    void cutTextsAreNamedBeforeThePreview();
    void growingTextOffThePaperIsNamed();

private:
    QList<test::PdfWord> run(bool batch, Courier c, const SenderTexts& sender = kSender);
    QList<QVariantList> allRows() const;
    void insert(const QString& a, const QString& b, const QString& c, const QString& d,
                const QString& g);

    // init recreates both for each test. cleanup resets dm_ before env_.
    std::unique_ptr<test::TestEnv> env_;
    std::unique_ptr<Tdmfm> dm_;
    WaybillForms forms_;
    // Numbers each run's PDF, so runs within one test never write to the same file.
    int pdfs_ = 0;
};

// Three rows, the middle one already printed, then the list dataset is opened over all of data.
void TestPrintRuns::init() {
    env_ = std::make_unique<test::TestEnv>();
    dm_ = std::make_unique<Tdmfm>(mainConnectionString(env_->dataMdb()));
    insert(QStringLiteral("RName0"), QStringLiteral("13800000000"), QStringLiteral("RAddr0"),
           QStringLiteral("申通快递"), QStringLiteral("未打印"));
    insert(QStringLiteral("RName1"), QStringLiteral("13800000001"), QStringLiteral("RAddr1"),
           QStringLiteral("圆通速递"), QStringLiteral("已打印"));
    insert(QStringLiteral("RName2"), QStringLiteral("13800000002"), QStringLiteral("RAddr2"),
           QStringLiteral("申通快递"), QStringLiteral("未打印"));
    dm_->ADOQuery15->setSql(QStringLiteral("select * from data"));
    dm_->ADOQuery15->open();
}

void TestPrintRuns::cleanup() {
    dm_.reset();
    env_.reset();
}

void TestPrintRuns::insert(const QString& a, const QString& b, const QString& c, const QString& d,
                           const QString& g) {
    // A null QString becomes SQL NULL, so tests can tell NULL fields from empty ones. Any other
    // value is wrapped in single quotes as it stands, so values must not contain a quote.
    auto quoted = [](const QString& v) {
        return v.isNull() ? QStringLiteral("NULL") : QStringLiteral("'%1'").arg(v);
    };
    dm_->ADOConnection1->exec(QStringLiteral("insert into data (a,b,c,d,g) values (%1,%2,%3,%4,%5)")
                                  .arg(quoted(a), quoted(b), quoted(c), quoted(d), quoted(g)));
}

// A snapshot of every row, used to show that a print run wrote nothing to data.
QList<QVariantList> TestPrintRuns::allRows() const {
    QList<QVariantList> rows;
    for (const auto& r : dm_->ADOConnection1->select(QStringLiteral("select * from data")).rows)
        rows.append(r.values);
    return rows;
}

// Queues the path the preview should write to. If that path is still queued after the menu action,
// no preview opened and an empty list comes back.
QList<test::PdfWord> TestPrintRuns::run(bool batch, Courier c, const SenderTexts& sender) {
    const QString pdf = env_->path(QStringLiteral("run%1.pdf").arg(++pdfs_));
    env_->platform()->previewPdfPaths.enqueue(pdf);
    // Start the run from the menu entry, as the main window does.
    QMenu menu;
    // The menu's callback goes to the single or the batch run, with this test's forms, the list
    // dataset and the given sender.
    fillCourierMenu(&menu, [&](Courier picked) {
        if (batch)
            printBatchWaybills(nullptr, forms_.batch, picked, dm_->ADOQuery15, sender);
        else
            printSingleWaybill(nullptr, forms_.single, picked, dm_->ADOQuery15, sender);
    });
    // Triggers only the entry whose caption belongs to courier c.
    for (QAction* a : menu.actions())
        if (a->text() == courierCaption(c))
            a->trigger();
    if (!env_->platform()->previewPdfPaths.isEmpty())
        return {}; // no preview opened
    return test::readPdfWords(pdf);
}

void TestPrintRuns::everyCourierSingleAndBatch_data() {
    QTest::addColumn<int>("courier");
    for (Courier c : kAllCouriers)
        QTest::newRow(qPrintable(courierCaption(c))) << int(c);
}

static QList<QPointF> placed(Courier c, const WaybillReport& report) {
    // Where the courier's table puts each item; an item it leaves alone stays
    // where the report has it.
    QList<QPointF> p;
    // For each item, the courier's position is used when it gives one, and otherwise the report
    // item's current x and y.
    for (WaybillItem w : kAllWaybillItems) {
        const auto pos = courierLayout(c).position(w);
        p.append(pos ? QPointF(*pos) : QPointF(report.item(w)->x(), report.item(w)->y()));
    }
    return p;
}

void TestPrintRuns::everyCourierSingleAndBatch() {
    QFETCH(int, courier);
    const Courier c = Courier(courier);
    const auto before = allRows();

    // Makes RName1, the already printed record, current for the single run.
    dm_->ADOQuery15->moveTo(1);
    auto words = run(false, c);
    QCOMPARE(words.size(), 8); // seven items, the sender address on two lines
    // The 403 px single band is about 106.6 mm high, so its top lies at about 182.4 mm.
    expectWords(words, waybillTexts(placed(c, forms_.single), 0, 297 - 8 - 403 * kMmPerPx,
                                    QStringLiteral("RName1"), QStringLiteral("13800000001"),
                                    QStringLiteral("RAddr1")));
    QCOMPARE(env_->platform()->lastPreview.pageCount, 1);

    words = run(true, c);
    // Three records of eight words each, placed over two pages as batchPlace describes.
    QCOMPARE(words.size(), 3 * 8);
    QCOMPARE(env_->platform()->lastPreview.pageCount, 2);
    for (int r = 0; r < 3; ++r) {
        const auto [page, top] = batchPlace(r);
        expectWords(words, waybillTexts(placed(c, forms_.batch), page, top,
                                        QStringLiteral("RName%1").arg(r),
                                        QStringLiteral("1380000000%1").arg(r),
                                        QStringLiteral("RAddr%1").arg(r)));
    }
    QVERIFY(env_->platform()->messages.isEmpty());
    // The batch run leaves the current record where the single run found it.
    QCOMPARE(dm_->ADOQuery15->recNo(), 1);
    QCOMPARE(allRows(), before); // the print status and all else unchanged
}

// After a run with EMS or SF, a ZJS run is expected to put the sender name copy at the previous
// courier's position, in both single and batch runs.
void TestPrintRuns::zjsSenderNameCopyKeepsPreviousPosition() {
    for (bool batch : {false, true}) {
        for (Courier previous : {Courier::EMS, Courier::SF}) {
            run(batch, previous);
            const auto words = run(batch, Courier::ZJS);
            const QPoint p = *courierLayout(previous).position(WaybillItem::SenderNameCopy);
            const double top = batch ? batchPlace(0).second : 297 - 8 - 403 * kMmPerPx;
            expectWords(words, {{kSender.name, 0, 10 + p.x() * kMmPerPx, top + p.y() * kMmPerPx}});
        }
    }
}

void TestPrintRuns::longSenderNameWrapsAndIsCut() {
    SenderTexts sender = kSender;
    sender.name = QStringLiteral("AAAA BBBB CCCC DDDD");
    // The cut name raises the truncation question, and Continue lets the preview open.
    env_->platform()->answers.enqueue(MsgButton::Continue);
    const auto words = run(false, Courier::STO, sender);
    const double bandTop = 297 - 8 - 403 * kMmPerPx;
    // Both boxes start at the courier's positions on the single band.
    QList<QRectF> boxes; // SenderName and SenderNameCopy, 62 x 24 each
    for (WaybillItem w : {WaybillItem::SenderName, WaybillItem::SenderNameCopy}) {
        const QPoint p = *courierLayout(Courier::STO).position(w);
        boxes.append(QRectF(10 + p.x() * kMmPerPx, bandTop + p.y() * kMmPerPx, 62 * kMmPerPx,
                            24 * kMmPerPx));
        // The first wrapped word starts at each box's top-left corner.
        expectWords(words, {{QStringLiteral("AAAA"), 0, boxes.last().left(), boxes.last().top()}});
    }
    for (const auto& w : words) {
        // The last two words would wrap below the 24 px box, so they must not appear at all.
        QVERIFY2(w.text != QLatin1String("CCCC") && w.text != QLatin1String("DDDD"),
                 qPrintable(describe(words)));
        if (w.text != QLatin1String("AAAA") && w.text != QLatin1String("BBBB"))
            continue;
        bool inside = false;
        for (const QRectF& box : boxes)
            inside = inside || (box.contains(QPointF(w.xMin + 0.01, w.yMin + 0.01)) &&
                                w.xMax <= box.right() + 0.3);
        QVERIFY2(inside, qPrintable(describe(words)));
    }
}

void TestPrintRuns::addressCutAtItsBox() {
    SenderTexts sender = kSender;
    // Nine lines, far more than the address box holds.
    sender.address = QStringLiteral("L1\nL2\nL3\nL4\nL5\nL6\nL7\nL8\nL9");
    const QPoint p = *courierLayout(Courier::YTO).position(WaybillItem::SenderAddress);
    for (bool batch : {false, true}) {
        env_->platform()->answers.enqueue(MsgButton::Continue);
        const auto words = run(batch, Courier::YTO, sender);
        const double bandTop = batch ? batchPlace(0).second : 297 - 8 - 403 * kMmPerPx;
        const double top = bandTop + p.y() * kMmPerPx;
        // The address box is 77 px high on the batch form and 73 px high on the single form.
        const double bottom = top + (batch ? 77 : 73) * kMmPerPx;
        expectWords(words, {{QStringLiteral("L1"), 0, 10 + p.x() * kMmPerPx, top}});
        QStringList lines;
        for (const auto& w : words)
            if (w.page == 0 && w.text.startsWith(QLatin1Char('L'))) {
                lines.append(w.text);
                // The word's box is its line box, up to 0.5 mm below the glyphs.
                QVERIFY2(w.yMax < bottom + 0.6, qPrintable(describe(words)));
            }
        // Three whole lines; the fourth would have shown its upper half.
        QCOMPARE(lines, QStringList({"L1", "L2", "L3"}));
    }
}

void TestPrintRuns::batchFollowsFilterAndSort() {
    // This record also matches the 申通 filter, and it is already printed.
    insert(QStringLiteral("RName3"), QStringLiteral("13800000003"), QStringLiteral("RAddr3"),
           QStringLiteral("申通快递"), QStringLiteral("已打印"));
    const auto before = allRows();
    dm_->ADOQuery15->setSql(QStringLiteral("select * from data where d like '%申通%'"));
    dm_->ADOQuery15->open();
    // Sorting by a descending gives the order RName3, RName2, RName0. The printed RName3 is not
    // skipped.
    dm_->ADOQuery15->sort(QStringLiteral("a DESC"));
    const auto words = run(true, Courier::SF);
    QStringList names;
    for (const auto& w : words)
        if (w.text.startsWith(QLatin1String("RName")))
            names.append(w.text);
    QCOMPARE(names, QStringList({"RName3", "RName2", "RName0"}));
    for (int r = 0; r < names.size(); ++r) {
        const auto [page, top] = batchPlace(r);
        const QPoint p = *courierLayout(Courier::SF).position(WaybillItem::RecipientName);
        expectWords(words, {{names[r], page, 10 + p.x() * kMmPerPx, top + p.y() * kMmPerPx}});
    }
    // Printing did not mark any of the batch's records.
    QCOMPARE(allRows(), before);
}

void TestPrintRuns::emptyList() {
    // The filter matches no row, so the list is open but empty.
    dm_->ADOQuery15->setSql(QStringLiteral("select * from data where a = 'nobody'"));
    dm_->ADOQuery15->open();
    auto* platform = env_->platform();

    // Neither run opens a preview: a blank page would waste a courier's form.
    QVERIFY(run(true, Courier::STO).isEmpty());
    QVERIFY(run(false, Courier::STO).isEmpty());
    // Both runs only warn with the no-record text.
    QCOMPARE(platform->previews, 0);
    QCOMPARE(platform->messages.size(), 2);
    for (const auto& m : platform->messages) {
        QCOMPARE(m.kind, test::Message::Warning);
        QCOMPARE(m.text, noRecordToPrintText());
    }
    // The unused PDF paths stay queued, so they are cleared before the next runs.
    platform->previewPdfPaths.clear();

    // A closed dataset also gives no preview: each run adds one more warning, for four in total.
    dm_->ADOQuery15->close();
    run(false, Courier::EMS);
    run(true, Courier::EMS);
    QCOMPARE(platform->previews, 0);
    QCOMPARE(platform->messages.size(), 4);
}

void TestPrintRuns::nullRecipientFieldsPrintEmpty() {
    // NULL telephone and address. The rows are reopened and moved to last so this record is
    // current.
    insert(QStringLiteral("RName3"), QString(), QString(), QStringLiteral("申通快递"),
           QStringLiteral("未打印"));
    dm_->ADOQuery15->open();
    dm_->ADOQuery15->last();
    QCOMPARE(dm_->ADOQuery15->fieldByName(QStringLiteral("a")).asString(),
             QStringLiteral("RName3"));
    auto words = run(false, Courier::EMS);
    QVERIFY(env_->platform()->messages.isEmpty());
    QCOMPARE(words.size(), 6); // no telephone, no address
    // EMS places the recipient name at (88, 173) px on the single band.
    expectWords(words, {{QStringLiteral("RName3"), 0, 10 + 88 * kMmPerPx,
                         297 - 8 - 403 * kMmPerPx + 173 * kMmPerPx}});

    words = run(true, Courier::EMS);
    // The three earlier records give eight words each, and the new record gives six.
    QCOMPARE(words.size(), 3 * 8 + 6);
}

void TestPrintRuns::singleRunRefusesEmptyRecipient_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mobile");
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("refused");
    QTest::newRow("all NULL") << QString() << QString() << QString() << true;
    QTest::newRow("all empty") << ""
                               << ""
                               << "" << true;
    // A space and a CR LF count as empty, just like NULL.
    QTest::newRow("blanks and NULL") << " " << QString() << "\r\n" << true;
    // One non-blank recipient field is enough to print.
    QTest::newRow("mobile only") << QString() << "13800000009" << QString() << false;
    QTest::newRow("address only") << ""
                                  << ""
                                  << "RAddr9" << false;
}

void TestPrintRuns::singleRunRefusesEmptyRecipient() {
    QFETCH(QString, name);
    QFETCH(QString, mobile);
    QFETCH(QString, address);
    QFETCH(bool, refused);
    insert(name, mobile, address, QStringLiteral("申通快递"), QStringLiteral("未打印"));
    dm_->ADOQuery15->open();
    dm_->ADOQuery15->last();
    auto* platform = env_->platform();
    const auto words = run(false, Courier::EMS);
    QCOMPARE(platform->previews, refused ? 0 : 1);
    if (refused) {
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->messages[0].kind, test::Message::Warning);
        QCOMPARE(
            platform->messages[0].text,
            QStringLiteral("当前记录的收件人姓名、收件人手机和收件地址都是空的，无法打印快递单！"));
        // The refused run left its PDF path queued.
        platform->previewPdfPaths.clear();
    } else {
        QVERIFY(platform->messages.isEmpty());
        QCOMPARE(words.size(), 6); // the sender block and the one recipient text
    }
    // The batch prints every record as it is, the empty one included.
    run(true, Courier::EMS);
    QCOMPARE(platform->previews, refused ? 1 : 2);
}

void TestPrintRuns::cutTextsAreNamedBeforeThePreview() {
    SenderTexts sender = kSender;
    // Four characters, of which only three fit the sender name box.
    sender.name = QStringLiteral("张三丰李");
    dm_->ADOConnection1->exec(QStringLiteral(
        "update data set c = '浙江省\n杭州市\n西湖区\n文三路100号' where a = 'RName2'"));
    dm_->ADOQuery15->open();
    auto* platform = env_->platform();
    // %1 is the number of waybills in the run.
    const QString head = QStringLiteral("以下 %1 张快递单的内容超出格子，将被截断：\n");

    // 取消: no preview.
    dm_->ADOQuery15->moveTo(1);
    QVERIFY(run(false, Courier::EMS, sender).isEmpty());
    QCOMPARE(platform->previews, 0);
    QCOMPARE(platform->messages.size(), 1);
    QCOMPARE(platform->messages[0].kind, test::Message::Question);
    QCOMPARE(platform->messages[0].text,
             head.arg(1) + QStringLiteral("第 1 张（RName1）：寄件人姓名、寄件人姓名(副联)"));
    platform->previewPdfPaths.clear();

    // 继续: the preview shows the three characters that fit, whole.
    platform->clear();
    platform->answers.enqueue(MsgButton::Continue);
    auto words = run(false, Courier::EMS, sender);
    QCOMPARE(platform->previews, 1);
    QCOMPARE(platform->messages.size(), 1);
    const double bandTop = 297 - 8 - 403 * kMmPerPx;
    const QPoint p = *courierLayout(Courier::EMS).position(WaybillItem::SenderName);
    expectWords(words,
                {{QStringLiteral("张三丰"), 0, 10 + p.x() * kMmPerPx, bandTop + p.y() * kMmPerPx}});
    for (const auto& w : words)
        QVERIFY2(!w.text.contains(QStringLiteral("李")), qPrintable(describe(words)));

    // The batch names the sender's items once and the record of the long address.
    platform->clear();
    platform->answers.enqueue(MsgButton::Continue);
    words = run(true, Courier::EMS, sender);
    QCOMPARE(platform->previews, 2);
    QCOMPARE(platform->messages.size(), 1);
    // The sender's items are cut on every waybill, so they are named once. The address is cut only
    // on the third waybill.
    QCOMPARE(platform->messages[0].text,
             head.arg(3) + QStringLiteral("每张：寄件人姓名、寄件人姓名(副联)\n"
                                          "第 3 张（RName2）：收件地址"));
    QStringList address;
    for (const auto& w : words)
        if (w.page == 1 && w.yMin > 150)
            address.append(w.text);
    // The first three address lines fit, and the fourth is cut.
    QVERIFY2(address.contains(QStringLiteral("西湖区")), qPrintable(describe(words)));
    QVERIFY2(!address.contains(QStringLiteral("文三路100号")), qPrintable(describe(words)));

    // Texts that fit ask nothing.
    dm_->ADOConnection1->exec(QStringLiteral("update data set c = 'RAddr2' where a = 'RName2'"));
    dm_->ADOQuery15->open();
    platform->clear();
    run(true, Courier::EMS, kSender);
    dm_->ADOQuery15->moveTo(0);
    run(false, Courier::EMS, kSender);
    QVERIFY(platform->messages.isEmpty());
    QCOMPARE(platform->previews, 4);
}

void TestPrintRuns::growingTextOffThePaperIsNamed() {
    // YUNDA puts the recipient's telephone near the right edge of the form.
    dm_->ADOConnection1->exec(QStringLiteral(
        "update data set b = '13800000000 转 12345678 或 13900000000' where a = 'RName0'"));
    dm_->ADOQuery15->open();
    // Cancel answers the truncation question, so no preview opens.
    env_->platform()->answers.enqueue(MsgButton::Cancel);
    run(true, Courier::YUNDA);
    QCOMPARE(env_->platform()->previews, 0);
    // Only the over-long telephone of record 1 is named.
    QCOMPARE(env_->platform()->lastText(),
             QStringLiteral("以下 1 张快递单的内容超出格子，将被截断：\n"
                            "第 1 张（RName0）：收件人手机"));
    // The cancelled run left its PDF path queued.
    env_->platform()->previewPdfPaths.clear();
}

QTEST_MAIN(TestPrintRuns)
#include "tst_printruns.moc"
