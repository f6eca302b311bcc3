// The renderer end to end: a report is turned into pages, painted into a PDF
// and read back; texts must land where the report-pixel rule puts them.

#include "report/Report.h"
#include "report/ReportRenderer.h"
#include "support/TestEnv.h"

#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace tolvi;
using namespace tolvi::report;

namespace {

// A null or missing field reads as an empty string, so a record without a value prints no word for
// that item.
class ListData : public ReportData {
public:
    QList<QVariantMap> rows;
    int recordCount() const override { return int(rows.size()); }
    QString text(int record, const QString& field) const override {
        const QVariant v = rows.at(record).value(field);
        return v.isNull() ? QString() : v.toString();
    }
};

ReportFont font(double pt, bool bold = false) {
    ReportFont f;
    f.pointSize = pt;
    f.bold = bold;
    return f;
}

} // namespace

class TestRender : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textLandsAtReportPixelRule_data();
    void textLandsAtReportPixelRule();
    void detailPerRecordWithTitleAndSummary();
    void emptyDataPrintsNoDetailUnlessAsked();
    void onlyWholeLinesArePrinted_data();
    void onlyWholeLinesArePrinted();
    void songtiIsEmbeddedCjkFont();
    void pagesStayAsMadeWhenReportChanges();
    void framesRulesAndOpaqueItems();

private:
    // Shared by all tests of this object; tests reuse file names and overwrite one another's
    // output. The directory is removed when the object is destroyed.
    QTemporaryDir tmp_;
};

void TestRender::textLandsAtReportPixelRule_data() {
    QTest::addColumn<double>("resolution");
    // Millimetres of translation added to both coordinates of every item.
    QTest::addColumn<double>("shiftMm"); // content transform, as calibration will use
    QTest::addColumn<bool>("grows");
    QTest::newRow("96 dpi, fixed box") << 96.0 << 0.0 << false;
    QTest::newRow("96 dpi, growing label") << 96.0 << 0.0 << true;
    QTest::newRow("120 dpi display") << 120.0 << 0.0 << false;
    QTest::newRow("content shifted 3 mm") << 96.0 << 3.0 << true;
}

void TestRender::textLandsAtReportPixelRule() {
    QFETCH(double, resolution);
    QFETCH(double, shiftMm);
    QFETCH(bool, grows);
    Report r;
    r.page().paper = QPageSize(QPageSize::A4);
    r.page().marginsMm = QMarginsF(10, 10, 10, 8);
    r.setResolution(resolution);
    r.setContentTransform(QTransform::fromTranslate(shiftMm, shiftMm));
    // The band rests on the bottom margin, so its top is 297 - 8 - 403k: 182.37 mm at 96 dpi and
    // 203.70 mm at 120 dpi.
    Band* band = r.addBand(BandKind::Detail, 403);
    band->setAlignToBottom(true);
    // Boxes tall enough for a whole line at every resolution of the table.
    ReportItem* a = band->addLabel(QStringLiteral("a"), 94, 75, 200, 30, QStringLiteral("Hello"));
    a->setFont(font(14, true));
    a->setAutoSize(grows);
    ReportItem* b = band->addLabel(QStringLiteral("b"), 645, 151, 60, 26, QStringLiteral("World"));
    b->setFont(font(12));
    const QString pdf = tmp_.filePath(QStringLiteral("rule.pdf"));
    QVERIFY(renderPagesToPdf(r.pageSource(), pdf));
    const auto words = test::readPdfWords(pdf);
    QCOMPARE(words.size(), 2);
    const double k = 25.4 / resolution;
    const double bandTop = 297 - 8 - 403 * k;
    for (const auto& [item, text] : {std::pair{a, "Hello"}, std::pair{b, "World"}}) {
        // The words are expected in reading order, Hello first, because label a lies above and
        // left of b.
        const auto& w = words.at(text == QLatin1String("Hello") ? 0 : 1);
        QCOMPARE(w.text, QString::fromLatin1(text));
        // For label a at 96 dpi without shift, x = 10 + 94 * 0.2646 = 34.87 mm and y = 182.37 + 75
        // * 0.2646 = 202.21 mm; the word's top-left must be within 0.5 mm of that.
        const double x = 10 + item->x() * k + shiftMm, y = bandTop + item->y() * k + shiftMm;
        QVERIFY2(std::abs(w.xMin - x) < 0.5,
                 qPrintable(QStringLiteral("%1 x %2 vs %3").arg(text).arg(w.xMin).arg(x)));
        QVERIFY2(std::abs(w.yMin - y) < 0.5,
                 qPrintable(QStringLiteral("%1 y %2 vs %3").arg(text).arg(w.yMin).arg(y)));
    }
}

// A negative page means all pages.
static QStringList texts(const QList<test::PdfWord>& words, int page = -1) {
    QStringList t;
    for (const auto& w : words)
        if (page < 0 || w.page == page)
            t.append(w.text);
    return t;
}

void TestRender::detailPerRecordWithTitleAndSummary() {
    ListData data;
    for (int i = 0; i < 50; ++i)
        data.rows.append({{"a", i == 1 ? QVariant() : QVariant(QStringLiteral("R%1").arg(i))},
                          {"c", QStringLiteral("C%1").arg(i)}});
    Report r;
    r.page().paper = QPageSize(QPageSize::A4);
    r.page().marginsMm = QMarginsF(15, 10, 15, 10);
    r.setResolution(96);
    r.setData(&data);
    r.addBand(BandKind::Title, 40)
        ->addLabel(QStringLiteral("t"), 8, 4, 100, 20, QStringLiteral("TITLE"));
    Band* detail = r.addBand(BandKind::Detail, 30);
    // The frame draws top, left and right edges only.
    detail->setFrame(BandFrame::topLeftRight());
    detail->addDbText(QStringLiteral("a"), QStringLiteral("a"), 8, 4, 145, 20)->setFont(font(11));
    detail->addDbRichText(QStringLiteral("c"), QStringLiteral("c"), 300, 4, 100, 20)
        ->setFont(font(11));
    r.addBand(BandKind::Summary, 40)
        ->addLabel(QStringLiteral("s"), 19, 5, 100, 20, QStringLiteral("SUM"));

    const PageSource pages = r.pageSource();
    const QString pdf = tmp_.filePath(QStringLiteral("detail.pdf"));
    QVERIFY(renderPagesToPdf(pages, pdf));
    const auto words = test::readPdfWords(pdf);
    const double k = 25.4 / 96;
    // 277 mm of room: the title and 31 details fit on page 1 (10.58 + 31 * 7.94).
    const int perFirstPage = int((277 - 40 * k) / (30 * k));
    QCOMPARE(pages.pageCount, 2);
    QStringList expected{QStringLiteral("TITLE")};
    for (int i = 0; i < 50; ++i) {
        if (i != 1)
            expected.append(QStringLiteral("R%1").arg(i));
        expected.append(QStringLiteral("C%1").arg(i));
    }
    expected.append(QStringLiteral("SUM"));
    // Words follow the page and band order: title, then each record's R and C, then the summary.
    QCOMPARE(texts(words), expected);
    for (const auto& w : words) {
        if (!w.text.startsWith(QLatin1Char('R')))
            continue;
        const int i = w.text.mid(1).toInt();
        const int page = i < perFirstPage ? 0 : 1;
        // Page 0 starts below the title; page 1 starts at the top margin because the title is not
        // repeated. Each word sits 4 px (1.06 mm) into its band.
        const double top = page == 0 ? 10 + 40 * k + i * 30 * k : 10 + (i - perFirstPage) * 30 * k;
        QCOMPARE(w.page, page);
        QVERIFY2(std::abs(w.yMin - (top + 4 * k)) < 0.5, qPrintable(w.text));
        // Every R word starts at the left margin 15 plus 8 px, about 17.12 mm.
        QVERIFY(std::abs(w.xMin - (15 + 8 * k)) < 0.5);
    }
}

void TestRender::emptyDataPrintsNoDetailUnlessAsked() {
    ListData data;
    Report r;
    r.setData(&data);
    r.addBand(BandKind::Title, 40)
        ->addLabel(QStringLiteral("t"), 8, 4, 100, 20, QStringLiteral("TITLE"));
    Band* detail = r.addBand(BandKind::Detail, 30);
    detail->addLabel(QStringLiteral("d"), 8, 4, 100, 20, QStringLiteral("LINE"));
    detail->addDbText(QStringLiteral("a"), QStringLiteral("a"), 200, 4, 100, 20);
    r.addBand(BandKind::Summary, 40)
        ->addLabel(QStringLiteral("s"), 19, 5, 100, 20, QStringLiteral("SUM"));
    const QString pdf = tmp_.filePath(QStringLiteral("empty.pdf"));
    QVERIFY(renderPagesToPdf(r.pageSource(), pdf));
    // With an empty data set the detail band is skipped entirely.
    QCOMPARE(texts(test::readPdfWords(pdf)), QStringList({"TITLE", "SUM"}));

    detail->setPrintWhenEmpty(true);
    // printWhenEmpty prints the detail once: its fixed label shows, while the data field has no
    // record and prints nothing.
    QVERIFY(renderPagesToPdf(r.pageSource(), pdf));
    QCOMPARE(texts(test::readPdfWords(pdf)), QStringList({"TITLE", "LINE", "SUM"}));

    // Without any data the detail band prints once.
    r.setData(nullptr);
    detail->setPrintWhenEmpty(false);
    // Without any data source the detail prints once even with printWhenEmpty off. The same file
    // is overwritten each time.
    QVERIFY(renderPagesToPdf(r.pageSource(), pdf));
    QCOMPARE(texts(test::readPdfWords(pdf)), QStringList({"TITLE", "LINE", "SUM"}));
}

void TestRender::onlyWholeLinesArePrinted_data() {
    QTest::addColumn<int>("kind"); // ItemKind
    QTest::addColumn<bool>("wrap");
    // 24 px is 6.35 mm and 77 px is 20.4 mm at 96 dpi.
    QTest::addColumn<QSize>("box"); // report pixels
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("printed");
    // The sender name's box holds one line of 14 pt: the second line would
    // start inside it and show the upper half of its glyphs.
    QTest::newRow("name, words") << int(ItemKind::Label) << true << QSize(62, 24)
                                 << "AAAA BBBB CCCC DDDD" << QStringList{"AAAA"};
    QTest::newRow("name, 4 characters")
        << int(ItemKind::Label) << true << QSize(62, 24) << "张三丰李" << QStringList{"张三丰"};
    QTest::newRow("address, 5 lines") << int(ItemKind::RichText) << true << QSize(273, 77)
                                      << "L1\nL2\nL3\nL4\nL5" << QStringList{"L1", "L2", "L3"};
    QTest::newRow("address, 3 lines") << int(ItemKind::RichText) << true << QSize(273, 77)
                                      << "L1\nL2\nL3" << QStringList{"L1", "L2", "L3"};
    // A one-line label keeps the characters that fit whole in its width.
    QTest::newRow("one line, too wide")
        << int(ItemKind::Label) << false << QSize(40, 24) << "ABCDEFGH" << QStringList{"ABC"};
}

void TestRender::onlyWholeLinesArePrinted() {
    QFETCH(int, kind);
    QFETCH(bool, wrap);
    QFETCH(QSize, box);
    QFETCH(QString, text);
    QFETCH(QStringList, printed);
    Report r;
    r.setResolution(96);
    r.page().paper = QPageSize(QPageSize::A4);
    r.page().marginsMm = QMarginsF(10, 10, 10, 8);
    Band* band = r.addBand(BandKind::Detail, 300);
    ReportItem* item =
        band->addItem(ItemKind(kind), QStringLiteral("i"), 95, 59, box.width(), box.height());
    item->setLines(text);
    item->setWordWrap(wrap);
    item->setFont(font(14, true));
    const QString pdf = tmp_.filePath(QStringLiteral("whole.pdf"));
    QVERIFY(renderPagesToPdf(r.pageSource(), pdf));
    const auto words = test::readPdfWords(pdf);
    QCOMPARE(texts(words), printed);
    const double k = 25.4 / 96;
    // The band is not aligned, so it starts at the top margin: the box starts at 10 + 95k = 35.14
    // mm across and 10 + 59k = 25.61 mm down.
    const QRectF boxMm(10 + 95 * k, 10 + 59 * k, box.width() * k, box.height() * k);
    // pdftotext gives each word its font's line box, which at 14 pt reaches
    // half a millimetre past the glyphs; a half line would reach 3 mm out.
    for (const auto& w : words)
        QVERIFY2(boxMm.adjusted(-0.05, -0.6, 0.05, 0.6)
                     .contains(QRectF(QPointF(w.xMin, w.yMin), QPointF(w.xMax, w.yMax))),
                 qPrintable(QStringLiteral("%1: %2..%3, %4..%5 in %6..%7, %8..%9")
                                .arg(w.text)
                                .arg(w.xMin)
                                .arg(w.xMax)
                                .arg(w.yMin)
                                .arg(w.yMax)
                                .arg(boxMm.left())
                                .arg(boxMm.right())
                                .arg(boxMm.top())
                                .arg(boxMm.bottom())));
}

void TestRender::songtiIsEmbeddedCjkFont() {
    Report r;
    r.addBand(BandKind::Detail, 100)
        ->addLabel(QStringLiteral("c"), 10, 10, 300, 30, QStringLiteral("宋体测试"))
        ->setFont(font(14, true));
    const QString pdf = tmp_.filePath(QStringLiteral("font.pdf"));
    QVERIFY(renderPagesToPdf(r.pageSource(), pdf));
    // The text must come back as the same characters, not as boxes or a different glyph mapping.
    QCOMPARE(test::readPdfText(pdf).trimmed(), QStringLiteral("宋体测试"));
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {pdf});
    QVERIFY(fonts.waitForFinished());
    const QStringList lines =
        QString::fromUtf8(fonts.readAllStandardOutput()).split(QLatin1Char('\n'));
    QCOMPARE(lines.filter(QStringLiteral("WenQuanYi")).size(), 1);
    // name, type, encoding, then "emb sub uni" flags: embedded must be yes.
    const QStringList cols = lines.filter(QStringLiteral("WenQuanYi"))
                                 .first()
                                 .split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QVERIFY(cols.size() >= 4);
    // pdffonts ends each row with emb, sub, uni and a two-part object ID, so the fifth column from
    // the end is the emb flag.
    QCOMPARE(cols.at(cols.size() - 5), QStringLiteral("yes"));
}

void TestRender::pagesStayAsMadeWhenReportChanges() {
    Report r;
    ReportItem* l = r.addBand(BandKind::Detail, 100)
                        ->addLabel(QStringLiteral("l"), 10, 10, 300, 30, QStringLiteral("Before"));
    // pageSource() fixes the pages at this moment; the later text and position changes must not
    // reach them.
    const PageSource pages = r.pageSource();
    l->setText(QStringLiteral("After"));
    l->setPos(400, 50);
    const QString pdf = tmp_.filePath(QStringLiteral("frozen.pdf"));
    QVERIFY(renderPagesToPdf(pages, pdf));
    QCOMPARE(texts(test::readPdfWords(pdf)), QStringList{QStringLiteral("Before")});
}

void TestRender::framesRulesAndOpaqueItems() {
    // Painted on an image at 4 px/mm: the same renderer as for print.
    Report r;
    r.setResolution(96);
    r.page().paper = QPageSize(QPageSize::A4);
    r.page().marginsMm = QMarginsF(10, 10, 10, 10);
    // At 96 dpi the band spans 10..35.4 mm down the page, below the top margin.
    Band* band = r.addBand(BandKind::Detail, 96); // 25.4 mm
    band->setFrame({true, true, true, true, 0.5});
    band->addVerticalLine(192, 0, 96)->setLineWidthMm(0.5);   // x = 10 + 50.8 mm
    band->addHorizontalLine(0, 48, 400)->setLineWidthMm(0.5); // y = 10 + 12.7 mm
    ReportItem* cover = band->addLabel(QStringLiteral("c"), 40, 40, 40, 16, QString());
    cover->setTransparent(false); // white box over the rule, even without text
    // 4 px per mm on A4 gives 840 x 1188 pixels; after scale(4) the page is painted in
    // millimetres.
    QImage img(210 * 4, 297 * 4, QImage::Format_RGB32);
    img.fill(Qt::white);
    {
        QPainter p(&img);
        p.scale(4, 4);
        r.pageSource().paintPage(p, 0);
    }
    // A point counts as dark when the pixel's gray value is below half.
    auto dark = [&](double xMm, double yMm) {
        return qGray(img.pixel(int(xMm * 4), int(yMm * 4))) < 128;
    };
    QVERIFY(dark(100, 10));    // top frame
    QVERIFY(dark(100, 35.4));  // bottom frame
    QVERIFY(dark(10, 20));     // left frame
    QVERIFY(dark(200, 20));    // right frame
    QVERIFY(dark(60.8, 30));   // vertical rule
    QVERIFY(dark(100, 22.7));  // horizontal rule (x 10..115.8 mm)
    QVERIFY(!dark(150, 22.7)); // ... and no further
    // The cover spans 40..80 px (10.6..21.2 mm) across and 40..56 px down. Offset by the margin,
    // that is x 20.6..31.2 mm and y 20.6..24.8 mm, so its white fill hides the rule at y 22.7.
    QVERIFY(!dark(25, 22.7));  // covered by the opaque box (x 20.6..31.2 mm)
    QVERIFY(!dark(100, 40));   // below the band
}

QTEST_MAIN(TestRender)
#include "tst_render.moc"
