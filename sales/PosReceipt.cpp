/*
 * Builds the POS receipt as text lines whose vertical positions are in 203 dpi printer dots, turns
 * those lines into a one-page source that paints them on a page 250 mm long, and prints that page.
 * receiptLines only lays out the text. receiptPages converts dots to millimetres for the target
 * resolution. printReceipt ties both to a printer and sets the page layout before printing.
 */
#include "sales/PosReceipt.h"

#include "report/ReportFonts.h"

#include <QPainter>
#include <QPrinter>
#include <algorithm>

namespace tolvi::xstj {
namespace {

// Thirty-one dashes, used for every rule line on the receipt.
const QString kSeparator = QString(31, QLatin1Char('-'));

} // namespace

QList<ReceiptLine> receiptLines(const ReceiptInput& in) {
    QList<ReceiptLine> lines{
        {0, QStringLiteral("      POS小票销售凭证"), true},
        {40, kSeparator},
        {60, QStringLiteral("条码\\名称        数量     金额 ")},
        {82, kSeparator},
    };
    // Item rows start at 105, below the header block, and each advances 30 dots. Rows with an
    // empty name are skipped and leave no gap. With two named items, the rows land at 105 and 135
    // and the tail begins at 165.
    int y = 105;
    for (const ReceiptItem& item : in.items) {
        if (item.name.isEmpty())
            continue;
        lines.append({y, item.name + QStringLiteral("      ") + item.quantity +
                             QStringLiteral("     ") + item.amount});
        y += 30;
    }
    const QString date = in.now.date().toString(QStringLiteral("yyyy-MM-dd"));
    const QString time = in.now.time().toString(QStringLiteral("hh:mm:ss"));
    const QString tail[] = {
        kSeparator,
        QStringLiteral("现金:") + in.cash + QStringLiteral("元    应收金额:") + in.total +
            QStringLiteral("元"),
        QStringLiteral("找零:") + in.change + QStringLiteral("元    收款员:") + in.operatorName,
        kSeparator,
        QStringLiteral("交易时间:") + date + QLatin1Char(' ') + time,
        QStringLiteral("Tolvi进销存软件提供打印技术支持"),
        kSeparator,
        QStringLiteral("         欢迎下次惠顾        "),
        kSeparator,
        in.company,
        in.address,
    };
    // The tail continues from wherever the items stopped, so its eleven lines end 300 dots below
    // its first line.
    for (const QString& text : tail) {
        lines.append({y, text});
        y += 30;
    }
    return lines;
}

PageSource receiptPages(const QList<ReceiptLine>& lines, double dotsPerInch, double paperWidthMm) {
    // The y values are dots of a 203 dpi POS printer: a finer device (an
    // office printer, a PDF) spaces the lines as that printer would, instead
    // of squeezing them into an unreadable block.
    const double dpi = dotsPerInch > 0 ? std::min(dotsPerInch, kPosPrinterDpi) : kPosPrinterDpi;
    // At 203 dpi one dot is 25.4 / 203 ≈ 0.125 mm, so y = 105 lands about 13.1 mm down. A
    // resolution of zero or less also uses 203.
    const double mmPerDot = 25.4 / dpi;
    PageSource pages;
    const QPageSize paper(QSizeF(paperWidthMm, kReceiptPaperLengthMm), QPageSize::Millimeter,
                          QStringLiteral("POS"), QPageSize::ExactMatch);
    pages.layout = QPageLayout(paper, QPageLayout::Portrait, QMarginsF(), QPageLayout::Millimeter);
    pages.pageCount = 1;
    pages.title = QStringLiteral("POS小票销售凭证");
    // The lambda captures the lines and the scale by value, so the page can still be painted after
    // the caller's list is gone.
    pages.paintPage = [lines, mmPerDot](QPainter& p, int) {
        const QFont heading = report::layoutFont({QStringLiteral("宋体"), 10, true, false, false});
        const QFont body = report::layoutFont({QStringLiteral("宋体"), 8, false, false, false});
        p.save();
        p.scale(1 / report::kTextUnitsPerMm, 1 / report::kTextUnitsPerMm);
        p.setPen(Qt::black);
        for (const ReceiptLine& line : lines) {
            // Text is placed by its top edge, as the device coordinates mean.
            const double top = line.y * mmPerDot * report::kTextUnitsPerMm;
            report::drawLayoutText(p, QPointF(0, top), line.text, line.heading ? heading : body);
        }
        p.restore();
    };
    return pages;
}

bool printReceipt(QPrinter& printer, const ReceiptInput& input) {
    // A printer that reports no positive width gets the 80 mm default.
    const double width = printer.pageLayout().fullRect(QPageLayout::Millimeter).width();
    const PageSource pages =
        receiptPages(receiptLines(input), printer.resolution(), width > 0 ? width : 80);
    // The layout must be applied before printing, or the printer keeps its previous paper size.
    printer.setPageLayout(pages.layout);
    return platform().print(printer, pages);
}

} // namespace tolvi::xstj
