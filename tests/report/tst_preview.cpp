// The preview window: modal "打印预览", 800 x 600, whole page fitted at first,
// pages painted only when shown, navigation, and printing of a page range.

#include "platform/PreviewDialog.h"
#include "platform/PrinterChoice.h"
#include "report/Report.h"
#include "support/TestEnv.h"

#include <QApplication>
#include <QPainter>
#include <QPrinterInfo>
#include <QProcess>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

using namespace tolvi;

namespace {

// Builds an A4 portrait source with zero margins whose painter records each painted index in
// *painted, so painted must outlive the source. Each page shows "P" plus its 1-based number, which
// PDF read-back uses to tell pages apart.
PageSource countingPages(int count, QSet<int>* painted) {
    PageSource pages;
    pages.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                               QPageLayout::Millimeter);
    pages.pageCount = count;
    pages.paintPage = [painted](QPainter& p, int index) {
        painted->insert(index);
        p.setFont(QFont(QStringLiteral("DejaVu Sans"), 12));
        p.drawText(QPointF(20, 20), QStringLiteral("P%1").arg(index + 1));
    };
    return pages;
}

// The platform preview creates its dialog itself, so the timer below can only find it among the
// visible top-level widgets.
QWidget* firstPreview() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<PreviewDialog*>(w) && w->isVisible())
            return w;
    return nullptr;
}

} // namespace

class TestPreview : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void opensFittedAndPaintsOnlyShownPages();
    void buttonsCarryTheirCaptions();
    void printsThePageRange();
    void platformPreviewIsModalDialog();
    void printsOnTheSellersPaper();
    void relaysForThePrinterAndRemembersIt();
    void commandsStayInView_data();
    void commandsStayInView();
    void zoomKeepsTheWaybillInView();
};

void TestPreview::opensFittedAndPaintsOnlyShownPages() {
    QSet<int> painted;
    // With 1000 pages only the page on screen may be painted; grab() forces a paint at once,
    // without waiting for the event loop.
    PreviewDialog dialog(countingPages(1000, &painted));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("打印预览"));
    QCOMPARE(dialog.size(), QSize(800, 600));
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    dialog.grab();
    QCOMPARE(painted, QSet<int>{0});

    // The whole sheet is inside the viewport.
    auto* scroll = dialog.findChild<QScrollArea*>();
    QVERIFY(scroll);
    const QSize page = scroll->widget()->size();
    // The page widget fits inside the viewport in both directions. It also fills more than 80 % of
    // the height, so the fit is not merely a tiny page.
    QVERIFY(page.width() <= scroll->viewport()->width());
    QVERIFY(page.height() <= scroll->viewport()->height());
    QVERIFY(page.height() > scroll->viewport()->height() * 0.8);

    QTest::keyClick(&dialog, Qt::Key_PageDown); // the keyboard turns pages too
    QCOMPARE(dialog.currentPage(), 1);
    // 999 is the last index of 1000 pages; 5000 lands there as well.
    dialog.setCurrentPage(999);
    dialog.setCurrentPage(5000); // clamps to the last page
    dialog.grab();
    QCOMPARE(dialog.currentPage(), 999);
    QCOMPARE(painted, QSet<int>({0, 999})); // page 1 was never painted: no event loop ran

    // Zooming in and then fitting again must return to within half a percent of the first fitted
    // zoom.
    const double fitted = dialog.zoomPercent();
    dialog.zoomIn();
    QVERIFY(dialog.zoomPercent() > fitted);
    dialog.fitWholePage();
    QVERIFY(std::abs(dialog.zoomPercent() - fitted) < 0.5);
}

void TestPreview::buttonsCarryTheirCaptions() {
    QSet<int> painted;
    PreviewDialog dialog(countingPages(3, &painted));
    QStringList captions;
    // Captions are gathered from every toolbar's actions, skipping separators and other textless
    // actions; each of the nine commands must be present.
    for (const QToolBar* bar : dialog.findChildren<QToolBar*>())
        for (QAction* a : bar->actions())
            if (!a->text().isEmpty())
                captions.append(a->text());
    for (const char* c :
         {"整页", "放大", "缩小", "首页", "上一页", "下一页", "末页", "打印设置", "打印"})
        QVERIFY2(captions.contains(QString::fromUtf8(c)), c);
}

void TestPreview::printsThePageRange() {
    QTemporaryDir tmp;
    QSet<int> painted;
    PreviewDialog dialog(countingPages(5, &painted));
    const QString pdf = tmp.filePath(QStringLiteral("range.pdf"));
    dialog.printer().setOutputFormat(QPrinter::PdfFormat);
    dialog.printer().setOutputFileName(pdf);
    dialog.printer().setPrintRange(QPrinter::PageRange);
    // From and to are 1-based, so pages P2 and P3 are printed; the PDF read-back counts its pages
    // from zero.
    dialog.printer().setFromTo(2, 3);
    QVERIFY(dialog.printPages());
    QStringList got;
    for (const auto& w : test::readPdfWords(pdf))
        got.append(QStringLiteral("%1:%2").arg(w.page).arg(w.text));
    QCOMPARE(got, QStringList({"0:P2", "1:P3"}));
}

void TestPreview::platformPreviewIsModalDialog() {
    QSet<int> painted;
    QString title;
    bool modal = false;
    // preview() below blocks in a modal loop until its dialog closes. This zero-delay timer fires
    // inside that loop, records title and modality, paints once through grab() and closes the
    // dialog so preview() returns.
    QTimer::singleShot(0, [&] {
        QWidget* w = firstPreview();
        QVERIFY(w);
        title = w->windowTitle();
        modal = QApplication::activeModalWidget() == w;
        w->grab();
        w->close();
    });
    Platform real; // the program's own preview, not the scripted double
    real.preview(nullptr, countingPages(20, &painted));
    QCOMPARE(title, QStringLiteral("打印预览"));
    QVERIFY(modal);
    QCOMPARE(painted, QSet<int>{0});
}

// Pages that cannot be laid out again still print on the paper the seller
// set, not on the one they were made for.
void TestPreview::printsOnTheSellersPaper() {
    QTemporaryDir tmp;
    QSet<int> painted;
    // These pages carry no layFor, so they cannot be laid out again; pdfinfo must still report A5
    // for the printed file, and it gets 30 s to answer.
    PreviewDialog dialog(countingPages(2, &painted));
    const QString pdf = tmp.filePath(QStringLiteral("a5.pdf"));
    dialog.printer().setOutputFormat(QPrinter::PdfFormat);
    dialog.printer().setOutputFileName(pdf);
    dialog.printer().setPageSize(QPageSize(QPageSize::A5));
    QVERIFY(dialog.printPages());
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY(info.waitForFinished(30000));
    QVERIFY2(info.readAllStandardOutput().contains("(A5)"), "not printed on A5");
}

// Pages that can be laid out again follow the printer and paper chosen in
// 打印设置; the choice is remembered under the pages' name and the next
// preview starts on it; a remembered printer that is gone is named.
void TestPreview::relaysForThePrinterAndRemembersIt() {
    test::TestEnv env;
    QList<QSizeF> laidFor;
    // layFor captures itself by reference and puts itself into every source it returns, so the
    // dialog can ask for a new layout after each paper change. It records each requested paper
    // size in mm and returns 3 pages for A5 and 2 otherwise, so the page count shows which paper
    // was used. It must outlive every dialog below.
    std::function<PageSource(const QString&, const QPageLayout&)> layFor =
        [&](const QString& printer, const QPageLayout& layout) {
            laidFor.append(layout.fullRect(QPageLayout::Millimeter).size());
            PageSource pages;
            pages.layout = layout;
            pages.printerName = printer;
            pages.pageCount = layout.pageSize().isEquivalentTo(QPageSize(QPageSize::A5)) ? 3 : 2;
            pages.layFor = layFor;
            pages.printChoiceKey = QStringLiteral("test-pages");
            return pages;
        };
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    {
        PreviewDialog dialog(layFor(QPrinterInfo::defaultPrinterName(), a4));
        QCOMPARE(dialog.pageCount(), 2);
        // The scripted print dialog takes this queued answer when 打印设置 is clicked: PDF output, A5
        // and landscape.
        test::PrintDialogAnswer answer;
        answer.outputFile = env.path(QStringLiteral("out.pdf"));
        answer.paper = QPageSize(QPageSize::A5);
        answer.orientation = QPageLayout::Landscape;
        env.platform()->printDialogAnswers.enqueue(answer);
        test::clickPreviewButton(dialog, QStringLiteral("打印设置"));
        QCOMPARE(dialog.pageCount(), 3);
        // A5 landscape is 210 x 148 mm, so the relayout used the chosen paper and orientation; the
        // status text must carry the landscape word.
        QCOMPARE(laidFor.last(), QSizeF(210, 148));
        QVERIFY2(dialog.statusText().contains(QStringLiteral("横向")),
                 qPrintable(dialog.statusText()));
    }
    {
        // A new dialog for the same key starts from the remembered choice: A5 again, so 3 pages,
        // and the same output file.
        PreviewDialog dialog(layFor(QPrinterInfo::defaultPrinterName(), a4));
        QCOMPARE(dialog.pageCount(), 3);
        QCOMPARE(dialog.printer().outputFileName(), env.path(QStringLiteral("out.pdf")));
    }
    // A stored choice naming a printer that is not installed must be reported in the status text,
    // worded as missingPrinterNote words it for that name and the default printer.
    PrinterChoice gone;
    gone.printerName = QStringLiteral("printer-taken-away");
    gone.paper = QPageSize(QPageSize::A4);
    savePrinterChoice(QStringLiteral("test-pages"), gone);
    PreviewDialog dialog(layFor(QString(), a4));
    QVERIFY2(dialog.statusText().contains(
                 missingPrinterNote(gone.printerName, QPrinterInfo::defaultPrinterName())),
             qPrintable(dialog.statusText()));
}

// The rows include huge page counts and a 560 px window; the three commands must stay fully inside
// the dialog in each case.
void TestPreview::commandsStayInView_data() {
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("width");
    QTest::newRow("3 pages") << 3 << 800;
    QTest::newRow("500 pages") << 500 << 800;
    QTest::newRow("100000 pages") << 100000 << 800;
    QTest::newRow("500 pages, narrow window") << 500 << 560;
}

void TestPreview::commandsStayInView() {
    QFETCH(int, pages);
    QFETCH(int, width);
    QSet<int> painted;
    PreviewDialog dialog(countingPages(pages, &painted));
    dialog.resize(width, 600);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    QStringList shown;
    for (const QToolBar* bar : dialog.findChildren<QToolBar*>())
        for (QAction* a : bar->actions()) {
            // Actions without a widget, and buttons hidden by the toolbar, are skipped, so only
            // buttons the user can see count.
            const QWidget* button = bar->widgetForAction(a);
            if (!button || !button->isVisible())
                continue;
            // The button's rectangle is mapped into dialog coordinates and must lie wholly inside
            // it; a partly cut button does not count.
            const QRect r(button->mapTo(&dialog, QPoint(0, 0)), button->size());
            if (dialog.rect().contains(r))
                shown.append(a->text());
        }
    for (const char* c : {"打印设置", "打印", "关闭"})
        QVERIFY2(shown.contains(QString::fromUtf8(c)), qPrintable(shown.join(' ')));
}

void TestPreview::zoomKeepsTheWaybillInView() {
    // A waybill report: its band rests on the lower margin of an A4 sheet.
    report::Report r;
    r.setResolution(96);
    r.page().paper = QPageSize(QPageSize::A4);
    r.page().marginsMm = QMarginsF(10, 10, 10, 8);
    report::Band* band = r.addBand(report::BandKind::Detail, 403);
    band->setAlignToBottom(true);
    band->addLabel(QStringLiteral("n"), 89, 194, 256, 30, QStringLiteral("收件人张三"));
    const double k = 25.4 / 96;
    // With k about 0.2646 this is x = 10 + 23.55 + 5 = 38.55 mm and y = 297 - 8 - 106.63 + 51.33 +
    // 3, about 236.7 mm. The band rests on the bottom margin, so the text lies in the lower part
    // of the sheet.
    const QPointF text(10 + 89 * k + 5, 297 - 8 - 403 * k + 194 * k + 3); // mm

    PreviewDialog dialog(r.pageSource());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* scroll = dialog.findChild<QScrollArea*>();
    const auto visibleMm = [&] {
        // Screen pixels per sheet millimetre at the current zoom; the visible rectangle is the
        // scroll position and viewport size divided by it.
        const double ppm = dialog.zoomPercent() / 100.0 * scroll->widget()->logicalDpiX() / 25.4;
        const QPointF corner(scroll->horizontalScrollBar()->value() - 12,
                             scroll->verticalScrollBar()->value() - 12);
        return QRectF(corner / ppm, QSizeF(scroll->viewport()->size()) / ppm);
    };
    // After each of four zoom steps the text point must still be visible, so zooming has to keep
    // the lower part of the sheet in view rather than the top.
    for (int i = 0; i < 4; ++i) {
        dialog.zoomIn();
        QVERIFY2(visibleMm().contains(text), qPrintable(QStringLiteral("%1%: %2, %3 not in view")
                                                            .arg(dialog.zoomPercent())
                                                            .arg(text.x())
                                                            .arg(text.y())));
    }
    QVERIFY(scroll->verticalScrollBar()->maximum() > 0); // the sheet no longer fits
    // Zooming further, and back out, keeps what is at the centre.
    const QPointF centre = visibleMm().center();
    dialog.zoomIn();
    dialog.zoomOut();
    // One step in and one out must leave the visible centre within 2 mm, summed over both axes.
    QVERIFY((visibleMm().center() - centre).manhattanLength() < 2);
    dialog.fitPageWidth();
    QVERIFY(visibleMm().contains(text));
}

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
