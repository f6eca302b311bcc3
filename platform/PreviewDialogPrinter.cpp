// The preview's side of the printer: pages laid out for the printer and paper
// the seller chose, and the status line that names them.

#include "platform/PreviewDialog.h"
#include "platform/PreviewPageView.h"
#include "platform/PrinterChoice.h"

#include <QLabel>
#include <QSpinBox>

namespace tolvi {

// Pages without layFor print the same on any printer and are never laid out again. Paper is
// compared with isEquivalentTo, so the same size under another name counts as unchanged, while an
// invalid layout always leads to a new layout.
bool PreviewDialog::layForPrinter() {
    if (!pages_.layFor)
        return false;
    const QString printer = targetPrinterName(printer_);
    const QPageLayout layout = targetLayout(printer_);
    if (printer == pages_.printerName && pages_.layout.isValid() &&
        layout.pageSize().isEquivalentTo(pages_.layout.pageSize()) &&
        layout.orientation() == pages_.layout.orientation())
        return false;
    // The view's reference to pages_ now sees the new pages; callers follow with pagesChanged once
    // the view exists.
    pages_ = pages_.layFor(printer, layout);
    return true;
}

void PreviewDialog::pagesChanged() {
    view_->pagesChanged();
    {
        // Narrowing the range can clamp the box's value and emit valueChanged; the signal is
        // blocked so that setCurrentPage below moves the page exactly once.
        const QSignalBlocker block(pageBox_);
        pageBox_->setRange(1, std::max(1, pages_.pageCount));
    }
    pageCountLabel_->setText(QStringLiteral(" 共 %1 页 ").arg(pages_.pageCount));
    setCurrentPage(std::min(currentPage(), std::max(0, pages_.pageCount - 1)));
    if (fit_ != Fit::None)
        applyFit();
    updateControls();
}

QString PreviewDialog::statusText() const {
    const QString printer = targetPrinterName(printer_);
    // The empty name of a PDF output is shown as "PDF文件"; paper and orientation come from the
    // printer itself, not from the pages.
    const QPageLayout layout = printer_.pageLayout();
    QString text =
        QStringLiteral("打印机：%1    纸张：%2 %3")
            .arg(printer.isEmpty() ? QStringLiteral("PDF文件") : printer, layout.pageSize().name(),
                 layout.orientation() == QPageLayout::Landscape ? QStringLiteral("横向")
                                                                : QStringLiteral("纵向"));
    // The copy count is shown only when it is above one.
    if (printer_.copyCount() > 1)
        text += QStringLiteral("    份数：%1").arg(printer_.copyCount());
    if (!note_.isEmpty())
        text += QStringLiteral("    ") + note_;
    return text;
}

void PreviewDialog::updateStatus() {
    if (status_)
        status_->setText(statusText());
}

} // namespace tolvi
