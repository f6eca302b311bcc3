// The POS slip of the sales detail window: lines from the list, total,
// change, the clearing buttons, and the receipt read back from its print.
#include "DetailFixture.h"
#include "platform/SettingsStore.h"
#include "sales/PosReceipt.h"
#include "sales/PosSlipPanel.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QTest>
#include <cmath>

using namespace tolvi;
using test::DetailFixture;

namespace {

// Today's date in the yyyy-MM-dd text form, passed to test::sale as each sale's date.
QString today() {
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
}

// Collects the name text of every slip line in order, free lines included, so comparing it with a
// list also checks how many lines the slip has.
QStringList lineNames(const xstj::PosSlipPanel* slip) {
    QStringList names;
    for (int i = 0; i < xstj::kSlipLineCount; ++i)
        names.append(slip->line(i).name->text());
    return names;
}

// Three sales of two customers; the list holds them all.
void fillThreeSales(DetailFixture& f) {
    // Two at a total of 12.5, so the slip later shows the price as 12.5 / 2 = 6.25; this and the
    // next sale share customer number K1 but not the customer name.
    auto a = test::sale(QStringLiteral("苹果"), today(), 2, 12.5);
    a.customerNumber = QStringLiteral("K1");
    auto b = test::sale(QStringLiteral("梨"), today(), 1, 3);
    b.customerNumber = QStringLiteral("K1");
    b.customer = QStringLiteral("别人");
    auto c = test::sale(QStringLiteral("橙"), today(), 1, 7);
    c.customerNumber = QStringLiteral("K2");
    // The rows go straight into the database, so runAll is called after the inserts for the list
    // to show all three.
    for (const auto& s : {a, b, c})
        test::insertSale(f.connection(), s);
    f.window->runAll();
}

// One printed text line; y is measured in dots of the dpi passed to printedLines.
struct PrintedLine {
    double y; // device units
    QString text;
};

// The PDF's words gathered into lines by their top edge.
QList<PrintedLine> printedLines(const QString& pdf, double dpi) {
    QList<PrintedLine> lines;
    for (const auto& w : test::readPdfWords(pdf)) {
        // readPdfWords gives word tops in millimetres; at 203 dpi a top of 12.5 mm becomes about
        // 99.9 dots.
        const double y = w.yMin * dpi / 25.4;
        // A word whose top is within 3 dots of the line before joins it after a space; only the
        // last line is checked, so this relies on the words coming in reading order.
        if (!lines.isEmpty() && std::abs(lines.last().y - y) < 3)
            lines.last().text += QLatin1Char(' ') + w.text;
        else
            lines.append({y, w.text});
    }
    return lines;
}

} // namespace

class TestPos : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addToSlipFillsTheFirstFreeLine();
    void totalAndChange();
    void clearingButtons();
    void receiptLines_data();
    void receiptLines();
    void printButtonPrintsOn250mmPaperAndClears();
    void shopNameIsTypedSavedAndPrinted();
};

void TestPos::addToSlipFillsTheFirstFreeLine() {
    DetailFixture f;
    fillThreeSales(f);
    auto* slip = f.window->slipPanel();
    // The window is never shown here, so isVisibleTo checks the panel's own hidden state relative
    // to the window; it stays hidden until the first add.
    QVERIFY(!slip->isVisibleTo(f.window.get()));
    f.detail()->moveTo(0);
    f.window->addToSlip();
    QVERIFY(slip->isVisibleTo(f.window.get()));
    const auto& first = slip->line(0);
    QCOMPARE((QStringList{first.code->text(), first.name->text(), first.model->text(),
                          first.quantity->text(), first.price->text(), first.amount->text()}),
             (QStringList{"C-苹果", "苹果", "标准", "2", "6.25", "12.50"}));
    // Line 1 takes the customer and filters the list by the customer number.
    QCOMPARE(slip->customerNameEdit()->text(), QStringLiteral("老王"));
    // Filtering by K1 leaves only the apple and pear sales, so index 1 in the list is now the
    // pear.
    QCOMPARE(f.window->customerNumberEdit()->text(), QStringLiteral("K1"));
    QCOMPARE(f.detail()->recordCount(), 2);

    f.detail()->moveTo(1);
    f.window->addToSlip();
    QCOMPARE(slip->line(1).name->text(), QStringLiteral("梨"));
    QCOMPARE(slip->customerNameEdit()->text(), QStringLiteral("老王"));
    QCOMPARE(slip->line(1).amount->text(), QStringLiteral("3.00"));

    // A freed line is taken again first; a full slip takes nothing more.
    QTest::mouseClick(slip->line(0).clearButton, Qt::LeftButton);
    for (int i = 0; i < 6; ++i)
        f.window->addToSlip();
    QCOMPARE(lineNames(slip), (QStringList{"梨", "梨", "梨", "梨", "梨", "梨"}));
    QVERIFY(slip->isVisibleTo(f.window.get()));
    // A full slip rejects any further sale by returning -1.
    QCOMPARE(f.window->addSaleToSlip({QString(), QStringLiteral("x"), {}, {}, {}, {}}), -1);
}

void TestPos::totalAndChange() {
    DetailFixture f;
    auto* slip = f.window->slipPanel();
    // The window is not involved: items go straight into the slip as texts, and the total is
    // computed on request.
    slip->addItem({"A", "苹果", "", "2", "6.25", "12.5"});
    slip->addItem({"B", "梨", "", "1", "3", "3"});
    slip->updateSlipTotal();
    // 12.5 + 3 gives 15.50, always shown with two decimals.
    QCOMPARE(slip->totalEdit()->text(), QStringLiteral("15.50"));
    slip->cashEdit()->setText(QStringLiteral("20"));
    slip->computeChange();
    // Change is cash minus total, 20 - 15.5 = 4.5, shown without padded decimals.
    QCOMPARE(slip->changeEdit()->text(), QStringLiteral("4.5"));
    slip->cashEdit()->setText(QStringLiteral("10"));
    slip->computeChange();
    QCOMPARE(slip->changeEdit()->text(), QStringLiteral("-5.5"));
    slip->cashEdit()->clear();
    slip->computeChange();
    // An empty cash field leaves the last change in place instead of recomputing it.
    QCOMPARE(slip->changeEdit()->text(), QStringLiteral("-5.5"));
    // Leaving the cash field with a text that is no number reports the error.
    slip->show();
    slip->cashEdit()->setText(QStringLiteral("1.2.3"));
    // Emitting editingFinished directly stands for leaving the field, without moving the focus.
    Q_EMIT slip->cashEdit()->editingFinished();
    QCOMPARE(f.platform->messages.size(), 1);
    QCOMPARE(f.platform->messages[0].kind, test::Message::Error);
    // "删" empties its line and the total follows.
    QTest::mouseClick(slip->line(0).clearButton, Qt::LeftButton);
    QCOMPARE(slip->totalEdit()->text(), QStringLiteral("3.00"));
}

void TestPos::clearingButtons() {
    DetailFixture f;
    auto* slip = f.window->slipPanel();
    const auto fill = [slip] {
        slip->show();
        slip->addItem({"A", "苹果", "", "2", "6.25", "12.5"});
        slip->customerNameEdit()->setText(QStringLiteral("老王"));
        slip->cashEdit()->setText(QStringLiteral("20"));
        slip->changeEdit()->setText(QStringLiteral("7.5"));
        slip->remarkEdit()->setPlainText(QStringLiteral("送货上门"));
    };
    // The close picture only hides the slip and frees its lines; customer, cash and remark stay
    // for the next time it opens.
    fill();
    QTest::mouseClick(slip->closePictureLabel(), Qt::LeftButton);
    QVERIFY(slip->isHidden());
    QVERIFY(slip->line(0).isFree());
    QCOMPARE(slip->customerNameEdit()->text(), QStringLiteral("老王"));
    QCOMPARE(slip->cashEdit()->text(), QStringLiteral("20"));
    QCOMPARE(slip->remarkEdit()->toPlainText(), QStringLiteral("送货上门"));

    fill();
    // The sales slip button empties every line and field and prints nothing.
    QTest::mouseClick(slip->salesSlipButton(), Qt::LeftButton);
    QVERIFY(slip->line(0).isFree());
    for (QLineEdit* e : {slip->customerNameEdit(), slip->cashEdit(), slip->changeEdit()})
        QVERIFY(e->text().isEmpty());
    QVERIFY(slip->remarkEdit()->toPlainText().isEmpty());
    QCOMPARE(f.env.platform()->prints, 0);
}

void TestPos::receiptLines_data() {
    QTest::addColumn<QList<xstj::ReceiptItem>>("items");
    QTest::addColumn<int>("dpi"); // of the printer printed to
    const QList<xstj::ReceiptItem> two{{"苹果", "2", "12.50"}, {"梨", "1", "3.00"}};
    QTest::newRow("two items") << two << 203;
    QTest::newRow("no item") << QList<xstj::ReceiptItem>{} << 203;
    // A finer printer places the lines as the 203 dpi POS printer does.
    QTest::newRow("600 dpi printer") << two << 600;
    QTest::newRow("1200 dpi printer") << two << 1200;
}

void TestPos::receiptLines() {
    QFETCH(QList<xstj::ReceiptItem>, items);
    QFETCH(int, dpi);
    test::TestEnv env;
    xstj::ReceiptInput in;
    in.items = items;
    in.cash = QStringLiteral("20");
    in.total = items.isEmpty() ? QStringLiteral("0.00") : QStringLiteral("15.50");
    in.change = QStringLiteral("4.5");
    in.operatorName = QStringLiteral("小张");
    in.company = QStringLiteral("东城水果店");
    in.address = QStringLiteral("电话：010-1234");
    in.now = QDateTime(QDate(2024, 5, 9), QTime(14, 3, 7));

    const QString sep = QString(31, QLatin1Char('-'));
    // Expected tops in 203 dpi dots: separator at 40, column header at 60, separator at 82, then
    // one line every 30 dots from 105 on.
    QList<PrintedLine> expected{{40, sep}, {60, "条码\\名称 数量 金额"}, {82, sep}};
    int y = 105;
    for (const auto& item : items) {
        expected.append({double(y), item.name + " " + item.quantity + " " + item.amount});
        y += 30;
    }
    // The tail follows the items at the same 30-dot step, so with two items it starts at 165 and
    // with none at 105.
    const QStringList tail{sep,
                           in.items.isEmpty() ? "现金:20元 应收金额:0.00元"
                                              : "现金:20元 应收金额:15.50元",
                           "找零:4.5元 收款员:小张",
                           sep,
                           "交易时间:2024-05-09 14:03:07",
                           "Tolvi进销存软件提供打印技术支持",
                           sep,
                           "欢迎下次惠顾",
                           sep,
                           "东城水果店",
                           "电话：010-1234"};
    for (const QString& t : tail) {
        expected.append({double(y), t});
        y += 30;
    }

    // The blanks that align the columns.
    const QList<xstj::ReceiptLine> texts = xstj::receiptLines(in);
    QCOMPARE(texts[0].text, QStringLiteral("      POS小票销售凭证"));
    QVERIFY(texts[0].heading && !texts[1].heading);
    // Index 2 is the column header; index 3 is the separator at 82 and index 4 the first item.
    QCOMPARE(texts[2].text, QStringLiteral("条码\\名称        数量     金额 "));
    if (!items.isEmpty())
        QCOMPARE(texts[4].text, QStringLiteral("苹果      2     12.50"));
    // The last four lines are the welcome line, a separator, the shop name and the address line.
    QCOMPARE(texts[texts.size() - 4].text, QStringLiteral("         欢迎下次惠顾        "));

    QPrinter printer;
    printer.setResolution(dpi);
    const QString pdf = env.path(QStringLiteral("receipt.pdf"));
    // The test platform takes the next queued path as the file the print is written to.
    env.platform()->printPdfPaths.enqueue(pdf);
    QVERIFY(xstj::printReceipt(printer, in));
    QCOMPARE(env.platform()->lastPrinterResolution, dpi);
    // Item lines 30 dots apart: 3.75 mm, readable on any printer.
    QList<double> tops;
    for (const auto& w : test::readPdfWords(pdf))
        if (w.text == QStringLiteral("现金:20元") || w.text == QStringLiteral("找零:4.5元"))
            tops.append(w.yMin);
    QCOMPARE(tops.size(), 2);
    // The cash and change lines are 30 dots apart at 203 dpi, 30 × 25.4 / 203 ≈ 3.75 mm, at every
    // printer resolution, to within 0.05 mm.
    QVERIFY2(std::abs(tops[1] - tops[0] - 30 * 25.4 / 203) < 0.05,
             qPrintable(QStringLiteral("%1 mm apart").arg(tops[1] - tops[0])));
    const QList<PrintedLine> lines = printedLines(pdf, 203); // in POS printer dots
    // The heading is not in the expected list, so there is one more printed line than expected
    // entries.
    QCOMPARE(lines.size(), expected.size() + 1);
    // Spaces are removed before comparing, because padding blanks and the spaces that join words
    // differ.
    const auto bare = [](QString t) { return t.remove(QLatin1Char(' ')); };
    QCOMPARE(bare(lines[0].text), QStringLiteral("POS小票销售凭证"));
    // The heading is drawn at the top of the page, within one dot.
    QVERIFY(std::abs(lines[0].y) < 1);
    // Every line's top edge sits at its device coordinate.
    for (int i = 0; i < expected.size(); ++i) {
        QCOMPARE(bare(lines[i + 1].text), bare(expected[i].text));
        QVERIFY2(std::abs(lines[i + 1].y - expected[i].y) < 1,
                 qPrintable(QStringLiteral("%1 at %2").arg(expected[i].text).arg(lines[i + 1].y)));
    }
    for (const auto& w : test::readPdfWords(pdf))
        if (w.text == sep || w.text == QStringLiteral("东城水果店"))
            QVERIFY(w.xMin < 0.3); // drawn at the left edge
}

void TestPos::printButtonPrintsOn250mmPaperAndClears() {
    DetailFixture f;
    fillThreeSales(f);
    f.window->setOperatorName(QStringLiteral("小张"));
    f.detail()->moveTo(0);
    f.window->addToSlip();
    auto* slip = f.window->slipPanel();
    slip->cashEdit()->setText(QStringLiteral("20"));
    QTest::mouseClick(slip->printButton(), Qt::LeftButton);
    QCOMPARE(f.platform->prints, 1);
    const QSizeF paper = f.platform->lastPrint.layout.fullRect(QPageLayout::Millimeter).size();
    // The page layout of the last print gives a paper height that rounds to 250 mm.
    QCOMPARE(qRound(paper.height()), 250);
    // Printing clears the slip: lines, customer and cash are empty afterwards, and no message was
    // shown.
    QVERIFY(slip->line(0).isFree());
    QVERIFY(slip->customerNameEdit()->text().isEmpty());
    QVERIFY(slip->cashEdit()->text().isEmpty());
    QVERIFY(f.platform->messages.isEmpty());
}

void TestPos::shopNameIsTypedSavedAndPrinted() {
    DetailFixture f;
    fillThreeSales(f);
    f.window->show();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    const QString company = QStringLiteral("东城水果店");
    const QString address = QStringLiteral("电话：010-1234");
    for (auto [box, text] : {std::pair{f.window->companyEdit(), company},
                             std::pair{f.window->addressEdit(), address}}) {
        box->setFocus();
        box->selectAll();
        // Typed into whatever holds the focus, as a person would, after selectAll so the text
        // replaces the old value.
        test::typeText(QApplication::focusWidget(), text);
        QCOMPARE(box->text(), text);
    }
    // No save action is taken, so the typed values reach the settings while typing.
    QCOMPARE(SettingsStore::read(kKeyJxc, QStringLiteral("company")), company);
    QCOMPARE(SettingsStore::read(kKeyJxc, QStringLiteral("address")), address);

    f.detail()->moveTo(0);
    f.window->addToSlip();
    const QString pdf = f.env.path(QStringLiteral("receipt.pdf"));
    f.platform->printPdfPaths.enqueue(pdf);
    QTest::mouseClick(f.window->slipPanel()->printButton(), Qt::LeftButton);
    QCOMPARE(f.platform->prints, 1);
    const QString printed = test::readPdfText(pdf);
    // The printed PDF carries both settings values.
    QVERIFY2(printed.contains(company) && printed.contains(address), qPrintable(printed));

    // The next run's window starts with the shop's own name.
    f.window.reset();
    Txstj again(f.dm.get());
    again.show();
    QCOMPARE(again.companyName(), company);
    QCOMPARE(again.addressLine(), address);
}

QTEST_MAIN(TestPos)
#include "tst_pos.moc"
