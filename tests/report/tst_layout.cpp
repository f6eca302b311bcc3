// Layout arithmetic of the report engine: band placement with align-to-bottom
// and page moves, report pixels to millimetres, word wrap and clipping.

#include "report/BandLayout.h"
#include "report/Report.h"
#include "report/ReportUnits.h"
#include "report/TextBlock.h"

#include <QTest>

using namespace tolvi::report;

// Each "_data" slot fills a table, and QtTest runs the test slot of the same name once per row, so
// the two slots of a pair must agree on column names and types.
class TestLayout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bandPlacement_data();
    void bandPlacement();
    void pixelsToMillimetres_data();
    void pixelsToMillimetres();
    void fixedBoxWrapsAndClips();
    void richTextCutAtLowerEdge();
    void growingLabelKeepsItsEdge_data();
    void growingLabelKeepsItsEdge();
    void lineBreaksBecomeLines();
};

// Runs are written "height" or "height^" (align-to-bottom); results "page:top".
static std::vector<BandRun> parseRuns(const QString& written) {
    std::vector<BandRun> runs;
    // SkipEmptyParts turns an empty string into no runs at all, which the two "nothing to print"
    // rows rely on.
    for (const QString& r : written.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const bool align = r.endsWith(QLatin1Char('^'));
        runs.push_back({QString(r).remove(QLatin1Char('^')).toDouble(), align});
    }
    return runs;
}

void TestLayout::bandPlacement_data() {
    QTest::addColumn<QString>("runs");
    QTest::addColumn<bool>("printIfEmpty");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("pages");
    // A4, top margin 10, bottom margin 8: the lower edge rests at 289.
    QTest::newRow("single waybill rests on the bottom margin")
        << "106.6^" << true << "0:182.4" << 1;
    // Each band starts at 289 - 115.1 = 173.9 or at the top margin 10. After the first band ends
    // at 289, the second goes to page 1 at 10. The third is placed at 173.9 on the same page, and
    // the fourth and fifth repeat this on page 2.
    QTest::newRow("batch: first pushed down, then top and bottom of each page")
        << "115.1^,115.1^,115.1^,115.1^,115.1^" << true << "0:173.9,1:10,1:173.9,2:10,2:173.9" << 3;
    QTest::newRow("plain bands follow one another and break")
        << "100,100,100" << true << "0:10,0:110,1:10" << 2;
    // 279 is exactly 289 - 10, so the aligned band starts at the top margin and fills the page;
    // the 1 mm band after it breaks to page 1.
    QTest::newRow("exact fit stays on the page") << "279^,1" << true << "0:10,1:10" << 2;
    // The title takes 10..30 and the first aligned band drops to 289 - 100 = 189; the second no
    // longer fits and starts page 1 at its top.
    QTest::newRow("aligned band after a title band")
        << "20,100^,100^" << true << "0:10,0:189,1:10" << 2;
    // 400 exceeds the 279 mm between the margins, so the table expects the band alone on page 1
    // and the next band on page 2.
    QTest::newRow("band taller than the page gets its own page")
        << "50,400,50" << true << "0:10,1:10,2:10" << 3;
    // With no runs, only printIfEmpty decides between one blank page and none.
    QTest::newRow("nothing to print, print-if-empty") << "" << true << "" << 1;
    QTest::newRow("nothing to print") << "" << false << "" << 0;
}

void TestLayout::bandPlacement() {
    QFETCH(QString, runs);
    QFETCH(bool, printIfEmpty);
    QFETCH(QString, expected);
    QFETCH(int, pages);
    // Page height 297, top margin 10 and bottom margin 8, giving the 289 lower edge used by every
    // row.
    const BandLayoutResult result = layoutBands({297, 10, 8}, parseRuns(runs), printIfEmpty);
    QStringList got;
    for (const BandPlacement& p : result.placements)
        got.append(QStringLiteral("%1:%2").arg(p.page).arg(std::round(p.top * 10) / 10));
    QCOMPARE(got.join(QLatin1Char(',')), expected);
    QCOMPARE(result.pageCount, pages);
}

void TestLayout::pixelsToMillimetres_data() {
    QTest::addColumn<double>("px");
    QTest::addColumn<double>("resolution");
    QTest::addColumn<double>("mm");
    // 94 * 25.4 / 96 = 24.871 and 403 * 25.4 / 96 = 106.629, both within the 0.01 tolerance used
    // below.
    QTest::newRow("STO sender name x at 96 dpi") << 94.0 << 96.0 << 24.87;
    QTest::newRow("single band height") << 403.0 << 96.0 << 106.63;
    QTest::newRow("120 dpi display") << 120.0 << 120.0 << 25.4;
    QTest::newRow("unknown resolution counts as 96") << 96.0 << 0.0 << 25.4;
}

void TestLayout::pixelsToMillimetres() {
    QFETCH(double, px);
    QFETCH(double, resolution);
    QFETCH(double, mm);
    QVERIFY(std::abs(pxToMm(px, resolution) - mm) < 0.01);
    Report report;
    report.setResolution(resolution);
    // At 50 % zoom each report pixel covers half as many millimetres, so mmPerPx scaled by px must
    // give mm / 2; this also runs the zero-resolution row through Report.
    report.page().zoomPercent = 50;
    QVERIFY(std::abs(report.mmPerPx() * px - mm / 2) < 0.01);
}

// A growing label gets auto size and no word wrap, so it stays on one line; a fixed label wraps
// inside its box. All labels sit at report pixel (100, 40) in bold.
static ReportItem label(double w, double h, double pt, bool grows) {
    ReportItem item(ItemKind::Label, QStringLiteral("L"));
    item.setPos(100, 40);
    item.setSize(w, h);
    item.setAutoSize(grows);
    item.setWordWrap(!grows);
    ReportFont f;
    f.pointSize = pt;
    f.bold = true;
    item.setFont(f);
    return item;
}

void TestLayout::fixedBoxWrapsAndClips() {
    // Millimetres per report pixel at 96 dpi, about 0.2646, so the 62 x 24 px box is about 16.4 x
    // 6.35 mm.
    const double k = 25.4 / 96;
    const ReportItem item = label(62, 24, 14, false);
    const TextBlock block = layoutText(item, QStringLiteral("张三丰李四光王五月赵六合"), k);
    QCOMPARE(block.boxMm, QRectF(100 * k, 40 * k, 62 * k, 24 * k));
    QVERIFY(block.clip);
    QVERIFY(!block.lines.empty());
    // Line widths and tops are in text units, so the box is converted with kTextUnitsPerMm; one
    // unit of slack covers rounding of measured widths.
    const double boxW = 62 * k * kTextUnitsPerMm, boxH = 24 * k * kTextUnitsPerMm;
    QString shown;
    for (const auto& l : block.lines) {
        QVERIFY2(l.width <= boxW + 1, qPrintable(l.text));
        QVERIFY(l.top < boxH);
        shown += l.text;
    }
    // The text wraps (more than one line would be needed) and the tail is cut.
    QVERIFY(block.lines.front().text.size() < 12);
    QVERIFY(shown.size() < 12);
    // What is shown must be an unbroken prefix of the source, so clipping drops the tail and never
    // a middle part.
    QVERIFY(QStringLiteral("张三丰李四光王五月赵六合").startsWith(shown));
    QVERIFY(block.cut);
    // Three characters fit on one line inside the box, so nothing is reported as cut.
    QVERIFY(!layoutText(item, QStringLiteral("张三丰"), k).cut);
}

void TestLayout::richTextCutAtLowerEdge() {
    const double k = 25.4 / 96;
    ReportItem box(ItemKind::RichText, QStringLiteral("R"));
    box.setPos(86, 88);
    box.setSize(251, 73);
    ReportFont f;
    f.pointSize = 14;
    box.setFont(f);
    box.setLines(QStringLiteral("一\n二\n三\n四\n五\n六\n七\n八"));
    const TextBlock block = layoutText(box, box.text(), k);
    // A rich text box keeps its designed 73 px (about 19.3 mm) whatever the text.
    QCOMPARE(block.boxMm.height(), 73 * k); // never grows
    QVERIFY(block.lines.size() >= 2 && block.lines.size() < 8);
    for (size_t i = 0; i < block.lines.size(); ++i)
        QCOMPARE(block.lines[i].text, box.lines().at(static_cast<int>(i)));
    // Three lines fit whole; the fourth starts inside the box but its glyphs
    // would reach past the lower edge, so it is left out, not drawn in half.
    const double lineH = block.lines.front().height;
    QVERIFY(3 * lineH < 73 * k * kTextUnitsPerMm);
    QCOMPARE(block.lines.size(), size_t(3));
    QVERIFY(block.cut);
    QVERIFY(block.fitsBox());
    box.setLines(QStringLiteral("一\n二\n三"));
    // Three lines fit whole, so the same box no longer reports a cut.
    QVERIFY(!layoutText(box, box.text(), k).cut);
}

void TestLayout::growingLabelKeepsItsEdge_data() {
    QTest::addColumn<int>("align");
    QTest::newRow("left") << int(HAlign::Left);
    QTest::newRow("centre") << int(HAlign::Center);
    QTest::newRow("right") << int(HAlign::Right);
}

// A growing label is widened to exactly its one line of text, more than three times its 12 px
// design. The switch checks that the edge named by the alignment stays put: left edge for Left,
// centre for Center and right edge for Right. The top never moves.
void TestLayout::growingLabelKeepsItsEdge() {
    QFETCH(int, align);
    const double k = 25.4 / 96;
    ReportItem item = label(12, 20, 14, true);
    item.setAlignment(HAlign(align));
    const QRectF designed(100 * k, 40 * k, 12 * k, 20 * k);
    const TextBlock block = layoutText(item, QStringLiteral("欧阳修远先生"), k);
    QVERIFY(!block.clip);
    QCOMPARE(block.lines.size(), size_t(1));
    QVERIFY(block.boxMm.width() > designed.width() * 3);
    QVERIFY(std::abs(block.boxMm.width() - block.lines[0].width / kTextUnitsPerMm) < 1e-6);
    QCOMPARE(block.boxMm.top(), designed.top());
    QVERIFY(block.boxMm.height() >= designed.height());
    switch (HAlign(align)) {
    case HAlign::Left:
        QCOMPARE(block.boxMm.left(), designed.left());
        break;
    case HAlign::Center:
        QVERIFY(std::abs(block.boxMm.center().x() - designed.center().x()) < 1e-6);
        break;
    case HAlign::Right:
        QVERIFY(std::abs(block.boxMm.right() - designed.right()) < 1e-6);
        break;
    }
}

void TestLayout::lineBreaksBecomeLines() {
    ReportItem box(ItemKind::RichText, QStringLiteral("R"));
    // "\r\n", a lone "\r" and "\n" each end one line, so "\r\n" must not also leave an empty line
    // between.
    box.setLines(QStringLiteral("北京市\r\n朝阳区\r三里屯\n1号"));
    QCOMPARE(box.lines(), QStringList({"北京市", "朝阳区", "三里屯", "1号"}));
    // An empty string gives back empty text, not one empty line joined with a break.
    box.setLines(QString());
    QCOMPARE(box.text(), QString());
}

QTEST_MAIN(TestLayout)
#include "tst_layout.moc"
