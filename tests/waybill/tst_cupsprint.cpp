// Print runs through the real preview, its print dialog and a real print
// system: the private CUPS that scripts/cups-start.sh starts, whose cups-pdf
// queues write the job as a PDF that is read back in millimetres. Also the
// seller's printer choice kept for the next run, and marking printed records.

#include "data/Dm.h"
#include "data/Schema.h"
#include "platform/PreviewDialog.h"
#include "platform/PrinterChoice.h"
#include "support/TestEnv.h"
#include "waybill/CalibrationStore.h"
#include "waybill/CourierLayout.h"
#include "waybill/FillWaybillNumbers.h"
#include "waybill/MarkPrinted.h"
#include "waybill/PrintRuns.h"
#include "waybill/WaybillForms.h"
#include "waybill/WaybillPages.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPrinterInfo>
#include <QProcess>
#include <QTest>
#include <QThread>

using namespace tolvi;

namespace {

constexpr double kMmPerPx = 25.4 / 96;
const QString kQueueA = QStringLiteral("tolvi-pdf-a"); // the default printer
const QString kQueueB = QStringLiteral("tolvi-pdf-b");
const SenderTexts kSender{QStringLiteral("SName"), QStringLiteral("13911112222"),
                          QStringLiteral("SAddr")};

QString describe(const QList<test::PdfWord>& words) {
    QStringList s;
    for (const auto& w : words)
        s.append(QStringLiteral("%1@%2(%3,%4)")
                     .arg(w.text)
                     .arg(w.page)
                     .arg(w.xMin, 0, 'f', 2)
                     .arg(w.yMin, 0, 'f', 2));
    return s.join(QLatin1Char(' '));
}

// The queue's renderer writes its own font boxes: a word's box is centred on
// the line as in the PDF that Qt writes, but of another height. boxHeight is
// the height Qt's PDF gives the same text, whose top is where the item is.
bool hasWord(const QList<test::PdfWord>& words, const QString& text, int page, double x, double y,
             double boxHeight) {
    for (const auto& w : words)
        if (w.text == text && w.page == page && std::abs(w.xMin - x) < 0.3 &&
            std::abs((w.yMin + w.yMax) / 2 - boxHeight / 2 - y) < 0.3)
            return true;
    return false;
}

// The height of the word's box in a PDF written by Qt from the pages.
double qtBoxHeight(const PageSource& pages, const QString& text, const QString& pdf) {
    if (!renderPagesToPdf(pages, pdf))
        return -1;
    for (const auto& w : test::readPdfWords(pdf))
        if (w.text == text)
            return w.yMax - w.yMin;
    return -1;
}

// Width x height in millimetres of each page (pdfinfo).
QList<QSizeF> pageSizesMm(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                        QStringLiteral("-l"), QStringLiteral("99"), pdf});
    p.waitForFinished(30000);
    QList<QSizeF> sizes;
    static const QRegularExpression re(QStringLiteral(R"(Page\s+\d+ size:\s+([\d.]+) x ([\d.]+))"));
    auto it = re.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        const auto m = it.next();
        sizes.append(QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) * 25.4 / 72);
    }
    return sizes;
}

} // namespace

class TestCupsPrint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void printedOnTheChosenPrinterAndPaper_data();
    void printedOnTheChosenPrinterAndPaper();
    void nextRunPresetsTheChoice();
    void goneprinterFallsBackToDefault();
    void markPrinted_data();
    void markPrinted();

private:
    // Skips when no private CUPS runs here; fails when one was set up but
    // its queues are missing.
    bool requireQueues();
    QString waitForJob(const QStringList& before);
    QStringList queuePdfs() const;
    QStringList statuses() const;
    void runPreview(bool batch, const std::function<void(PreviewDialog&)>& script);

    std::unique_ptr<test::TestEnv> env_;
    std::unique_ptr<Tdmfm> dm_;
    WaybillForms forms_;
};

void TestCupsPrint::init() {
    env_ = std::make_unique<test::TestEnv>();
    dm_ = std::make_unique<Tdmfm>(mainConnectionString(env_->dataMdb()));
    for (int r = 0; r < 3; ++r)
        dm_->ADOConnection1->exec(
            QStringLiteral("insert into data (a,b,c,g) values ('RName%1','1380000000%1','RAddr%1',"
                           "'未打印')")
                .arg(r));
    dm_->ADOQuery15->setSql(QStringLiteral("select * from data"));
    dm_->ADOQuery15->open();
    dm_->ADOQuery15->last(); // the single run prints RName2
}

void TestCupsPrint::cleanup() {
    dm_.reset();
    env_.reset();
}

bool TestCupsPrint::requireQueues() {
    if (qEnvironmentVariableIsEmpty("TOLVI_CUPS_PDF_DIR")) {
        QTest::qSkip("no private CUPS: run eval \"$(scripts/cups-start.sh)\" as root first "
                     "(scripts/test.sh does)",
                     __FILE__, __LINE__);
        return false;
    }
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    if (!printers.contains(kQueueA) || !printers.contains(kQueueB)) {
        QTest::qFail(qPrintable(QStringLiteral("CUPS was set up but its queues are missing; "
                                               "printers: %1")
                                    .arg(printers.join(QLatin1String(", ")))),
                     __FILE__, __LINE__);
        return false;
    }
    if (QPrinterInfo::defaultPrinterName() != kQueueA) {
        QTest::qFail("tolvi-pdf-a is not the default printer", __FILE__, __LINE__);
        return false;
    }
    return true;
}

QStringList TestCupsPrint::queuePdfs() const {
    return QDir(qEnvironmentVariable("TOLVI_CUPS_PDF_DIR"))
        .entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
}

// The PDF the queue writes for the job just sent, once cups-pdf finished it.
QString TestCupsPrint::waitForJob(const QStringList& before) {
    const QDir dir(qEnvironmentVariable("TOLVI_CUPS_PDF_DIR"));
    QElapsedTimer timer;
    timer.start();
    qint64 lastSize = -1;
    while (timer.elapsed() < 90000) {
        for (const QString& name : queuePdfs()) {
            if (before.contains(name))
                continue;
            const QString path = dir.filePath(name);
            QFile f(path);
            const qint64 size = f.size();
            if (size > 0 && size == lastSize && f.open(QIODevice::ReadOnly)) {
                f.seek(std::max<qint64>(0, size - 32));
                if (f.readAll().contains("%%EOF"))
                    return path;
            }
            lastSize = size;
        }
        QThread::msleep(200);
    }
    return {};
}

QStringList TestCupsPrint::statuses() const {
    QStringList g;
    for (const auto& r :
         dm_->ADOConnection1->select(QStringLiteral("select g from data order by a")).rows)
        g.append(r.values.at(0).toString());
    return g;
}

void TestCupsPrint::runPreview(bool batch, const std::function<void(PreviewDialog&)>& script) {
    env_->platform()->previewScripts.enqueue(script);
    if (batch)
        printBatchWaybills(nullptr, forms_.batch, Courier::STO, dm_->ADOQuery15, kSender);
    else
        printSingleWaybill(nullptr, forms_.single, Courier::STO, dm_->ADOQuery15, kSender);
    QVERIFY(env_->platform()->previewScripts.isEmpty());
}

void TestCupsPrint::printedOnTheChosenPrinterAndPaper_data() {
    QTest::addColumn<bool>("batch");
    QTest::addColumn<int>("paper");
    QTest::addColumn<QString>("printer");
    for (bool batch : {false, true})
        for (auto paper : {QPageSize::A4, QPageSize::A5})
            for (const QString& printer : {kQueueA, kQueueB})
                QTest::addRow("%s %s %s", batch ? "batch" : "single",
                              paper == QPageSize::A4 ? "A4" : "A5", qPrintable(printer))
                    << batch << int(paper) << printer;
}

// The seller picks a printer and paper in 打印设置 and prints: the job goes
// to that CUPS queue on that paper, the band sits 8 mm above that paper's
// lower edge, and that printer's calibration for the run's report moves the
// texts (the other printer's and the other report's do not).
void TestCupsPrint::printedOnTheChosenPrinterAndPaper() {
    QFETCH(bool, batch);
    QFETCH(int, paper);
    QFETCH(QString, printer);
    if (!requireQueues())
        return;
    const WaybillReportKind kind = batch ? WaybillReportKind::Batch : WaybillReportKind::Single;
    const WaybillReportKind other = batch ? WaybillReportKind::Single : WaybillReportKind::Batch;
    const QString otherPrinter = printer == kQueueA ? kQueueB : kQueueA;
    const PrintCalibration mine{2.5, -1.5, 100, 100};
    saveCalibration(printer, Courier::STO, mine, kind);
    saveCalibration(otherPrinter, Courier::STO, {-4, 3, 100, 100}, kind);
    saveCalibration(printer, Courier::STO, {6, 6, 100, 100}, other);

    const QPageSize size{QPageSize::PageSizeId(paper)};
    const double paperHeight = size.size(QPageSize::Millimeter).height();
    test::PrintDialogAnswer answer;
    answer.printerName = printer;
    answer.paper = size;
    env_->platform()->printDialogAnswers.enqueue(answer);
    env_->platform()->answers.enqueue(MsgButton::No); // do not mark
    const QStringList before = queuePdfs();
    int pagesBefore = 0, pagesAfter = 0;
    runPreview(batch, [&](PreviewDialog& dialog) {
        pagesBefore = dialog.pageCount();
        test::clickPreviewButton(dialog, QStringLiteral("打印设置"));
        pagesAfter = dialog.pageCount();
        QVERIFY(dialog.statusText().contains(printer));
        test::clickPreviewButton(dialog, QStringLiteral("打印"));
    });
    QCOMPARE(env_->platform()->printDialogs, 1);
    QCOMPARE(pagesBefore, batch ? 2 : 1);
    // On A5 one batch waybill fills a page: the preview was laid out again.
    QCOMPARE(pagesAfter, batch ? (paper == QPageSize::A5 ? 3 : 2) : 1);
    QStringList questions{markPrintedQuestionText(3 - 2 * !batch)};
    if (batch)
        questions.append(fillWaybillNumbersQuestionText(3));
    QCOMPARE(env_->platform()->texts(), questions);

    const QString pdf = waitForJob(before);
    QVERIFY2(!pdf.isEmpty(), "the queue wrote no PDF");
    const auto sizes = pageSizesMm(pdf);
    QCOMPARE(sizes.size(), pagesAfter);
    for (const QSizeF& s : sizes)
        QVERIFY2(std::abs(s.height() - paperHeight) < 0.5, qPrintable(QString::number(s.height())));

    const auto words = test::readPdfWords(pdf);
    const double boxHeight =
        qtBoxHeight(env_->platform()->lastPreview, QStringLiteral("RName2"), env_->path("qt.pdf"));
    QVERIFY(boxHeight > 0);
    const double band = (batch ? 435 : 403) * kMmPerPx;
    for (int r = 0; r < (batch ? 3 : 1); ++r) {
        // Page 1's band rests on the bottom margin; the next waybill starts a
        // page at the top margin, and on A4 the third rests below it.
        const bool a4 = paper == QPageSize::A4;
        const int page = a4 ? std::min(r, 1) : r;
        const double top = r == 0 || (a4 && r == 2) ? paperHeight - 8 - band : 10;
        const QString name = QStringLiteral("RName%1").arg(batch ? r : 2);
        const QPoint at = *courierLayout(Courier::STO).position(WaybillItem::RecipientName);
        const double x = 10 + at.x() * kMmPerPx + mine.offsetXMm;
        const double y = top + at.y() * kMmPerPx + mine.offsetYMm;
        QVERIFY2(hasWord(words, name, page, x, y, boxHeight),
                 qPrintable(QStringLiteral("%1 expected on page %2 at (%3, %4); got %5")
                                .arg(name)
                                .arg(page)
                                .arg(x)
                                .arg(y)
                                .arg(describe(words))));
    }
    QCOMPARE(statuses(), QStringList({"未打印", "未打印", "未打印"}));
}

// What the seller chose is what the next run's dialog starts on, per courier
// and report; another report starts on the default printer.
void TestCupsPrint::nextRunPresetsTheChoice() {
    if (!requireQueues())
        return;
    test::PrintDialogAnswer answer;
    answer.printerName = kQueueB;
    answer.paper = QPageSize(QPageSize::A5);
    answer.orientation = QPageLayout::Landscape;
    answer.copies = 2;
    env_->platform()->printDialogAnswers.enqueue(answer);
    runPreview(true, [](PreviewDialog& dialog) {
        test::clickPreviewButton(dialog, QStringLiteral("打印设置"));
    });

    QString printer, status;
    QPageSize paper;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int copies = 0, pages = 0;
    auto look = [&](PreviewDialog& dialog) {
        printer = dialog.printer().printerName();
        paper = dialog.printer().pageLayout().pageSize();
        orientation = dialog.printer().pageLayout().orientation();
        copies = dialog.printer().copyCount();
        pages = dialog.pageCount();
        status = dialog.statusText();
    };
    runPreview(true, look);
    QCOMPARE(printer, kQueueB);
    QVERIFY2(paper.isEquivalentTo(QPageSize(QPageSize::A5)), qPrintable(paper.name()));
    QCOMPARE(orientation, QPageLayout::Landscape);
    QCOMPARE(copies, 2);
    QCOMPARE(pages, 3); // laid out on landscape A5 from the start
    QVERIFY2(status.contains(kQueueB), qPrintable(status));

    runPreview(false, look); // the single report keeps its own
    QCOMPARE(printer, kQueueA);
    QVERIFY(paper.isEquivalentTo(QPageSize(QPageSize::A4)));
    QCOMPARE(orientation, QPageLayout::Portrait);
}

void TestCupsPrint::goneprinterFallsBackToDefault() {
    if (!requireQueues())
        return;
    PrinterChoice gone;
    gone.printerName = QStringLiteral("printer-taken-away");
    gone.paper = QPageSize(QPageSize::A5);
    savePrinterChoice(printChoiceKey(Courier::STO, WaybillReportKind::Single), gone);
    QString printer, status;
    runPreview(false, [&](PreviewDialog& dialog) {
        printer = dialog.printer().printerName();
        status = dialog.statusText();
    });
    QCOMPARE(printer, kQueueA);
    QVERIFY2(status.contains(missingPrinterNote(gone.printerName, kQueueA)), qPrintable(status));
}

void TestCupsPrint::markPrinted_data() {
    QTest::addColumn<bool>("batch");
    QTest::addColumn<int>("fromPage"); // 0: all
    QTest::addColumn<bool>("fails");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("expected"); // g of RName0..2
    const QString p = QStringLiteral("已打印"), u = QStringLiteral("未打印");
    QTest::newRow("single yes") << false << 0 << false << int(MsgButton::Yes)
                                << QStringList{u, u, p};
    QTest::newRow("single no") << false << 0 << false << int(MsgButton::No) << QStringList{u, u, u};
    QTest::newRow("batch all yes")
        << true << 0 << false << int(MsgButton::Yes) << QStringList{p, p, p};
    QTest::newRow("batch page 2 yes")
        << true << 2 << false << int(MsgButton::Yes) << QStringList{u, p, p};
    QTest::newRow("batch page 1 yes")
        << true << 1 << false << int(MsgButton::Yes) << QStringList{p, u, u};
    QTest::newRow("batch no") << true << 0 << false << int(MsgButton::No) << QStringList{u, u, u};
    QTest::newRow("failed job") << true << 0 << true << int(MsgButton::Yes) << QStringList{u, u, u};
}

// After a job without error the seller is asked once; 是 marks exactly the
// records on the pages printed. Printed to a PDF file, so no CUPS is needed.
void TestCupsPrint::markPrinted() {
    QFETCH(bool, batch);
    QFETCH(int, fromPage);
    QFETCH(bool, fails);
    QFETCH(int, answer);
    QFETCH(QStringList, expected);
    test::PrintDialogAnswer choice;
    choice.outputFile = fails ? env_->path(QStringLiteral("no/such/folder/out.pdf"))
                              : env_->path(QStringLiteral("out.pdf"));
    choice.fromPage = choice.toPage = fromPage;
    auto* platform = env_->platform();
    platform->printDialogAnswers.enqueue(choice);
    platform->answers.enqueue(MsgButton(answer));
    runPreview(batch, [](PreviewDialog& dialog) {
        test::clickPreviewButton(dialog, QStringLiteral("打印设置"));
        test::clickPreviewButton(dialog, QStringLiteral("打印"));
    });
    QCOMPARE(statuses(), expected);
    if (fails) {
        QCOMPARE(platform->messages.size(), 1);
        QCOMPARE(platform->messages[0].kind, test::Message::Warning); // no question
    } else {
        const int printed = batch ? (fromPage == 1 ? 1 : fromPage == 2 ? 2 : 3) : 1;
        // After a batch the seller is also offered the waybill numbers (否 here).
        QStringList questions{markPrintedQuestionText(printed)};
        if (batch)
            questions.append(fillWaybillNumbersQuestionText(printed));
        QCOMPARE(platform->texts(), questions);
        QCOMPARE(platform->messages[0].kind, test::Message::Question);
        QCOMPARE(test::readPdfWords(env_->path(QStringLiteral("out.pdf"))).isEmpty(), false);
        // The list was reloaded: it shows the new states.
        for (int r = 0; r < dm_->ADOQuery15->recordCount(); ++r) {
            dm_->ADOQuery15->moveTo(r);
            const QString name = dm_->ADOQuery15->fieldByName(QStringLiteral("a")).asString();
            QCOMPARE(dm_->ADOQuery15->fieldByName(QStringLiteral("g")).asString(),
                     expected.at(name.right(1).toInt()));
        }
    }
}

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
