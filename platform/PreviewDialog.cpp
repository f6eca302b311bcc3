/*
 * Builds and drives the print preview. The constructor applies the remembered printer choice and
 * lays the pages out for that printer, then builds the toolbar, the scrolling page view and the
 * status line. Page and zoom commands change the PreviewPageView, then let followPage or
 * followZoom choose the scroll position; updateControls afterwards brings the buttons, page box
 * and zoom label in line. fit_ records whether the zoom follows the window (whole page or page
 * width) or was set by hand, and only in the former case do showEvent and resizeEvent fit again.
 * Printing first lays the pages out again for the printer's current state, then paints the chosen
 * range.
 */
#include "platform/PreviewDialog.h"

#include "platform/PreviewCommands.h"
#include "platform/PreviewPageView.h"
#include "platform/PreviewScroll.h"
#include "platform/PrinterChoice.h"

#include <QAction>
#include <QLabel>
#include <QPrintDialog>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>
#include <algorithm>

namespace tolvi {

PreviewDialog::PreviewDialog(const PageSource& pages, QWidget* parent)
    : QDialog(parent), pages_(pages), printer_(QPrinter::HighResolution) {
    setWindowTitle(QStringLiteral("打印预览"));
    setAccessibleName(windowTitle());
    setModal(true);
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    resize(800, 600);
    // The seller's last choice for this kind of pages, and the pages laid out
    // for it, before anything shows them.
    note_ = setUpPrinter(printer_, loadPrinterChoice(pages_.printChoiceKey), pages_.printerName,
                         pages_.layout);
    // This runs before view_ exists, so it only replaces pages_ and does not call pagesChanged;
    // the view created below reads the pages already laid out.
    layForPrinter();
    if (!pages_.title.isEmpty())
        printer_.setDocName(pages_.title);

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // "打印" and "关闭" must stay in view whatever padding a skin gives.
    bar->setStyleSheet(QStringLiteral("QToolButton { padding: 1px 3px; margin: 0px; }"));
    // The tooltip names any shortcut in the platform's own notation. The action is returned so
    // that the page and print actions can be enabled and disabled later.
    auto add = [&](const QString& text, const QKeySequence& key, auto slot) {
        QAction* a = bar->addAction(text);
        a->setShortcut(key);
        a->setToolTip(key.isEmpty()
                          ? text
                          : text + QStringLiteral(" (") + key.toString(QKeySequence::NativeText) +
                                QLatin1Char(')'));
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    add(QStringLiteral("整页"), QKeySequence(Qt::CTRL | Qt::Key_0), [this] { fitWholePage(); });
    add(QStringLiteral("页宽"), {}, [this] { fitPageWidth(); });
    add(QStringLiteral("100%"), {}, [this] { setZoomPercent(100); });
    add(QStringLiteral("放大"), QKeySequence::ZoomIn, [this] { zoomIn(); });
    add(QStringLiteral("缩小"), QKeySequence::ZoomOut, [this] { zoomOut(); });
    zoomLabel_ = new QLabel(bar);
    zoomLabel_->setMinimumWidth(48);
    bar->addWidget(zoomLabel_);
    bar->addSeparator();
    first_ = add(QStringLiteral("首页"), QKeySequence(Qt::CTRL | Qt::Key_Home),
                 [this] { setCurrentPage(0); });
    prior_ = add(QStringLiteral("上一页"), QKeySequence(Qt::Key_PageUp),
                 [this] { setCurrentPage(currentPage() - 1); });
    next_ = add(QStringLiteral("下一页"), QKeySequence(Qt::Key_PageDown),
                [this] { setCurrentPage(currentPage() + 1); });
    last_ = add(QStringLiteral("末页"), QKeySequence(Qt::CTRL | Qt::Key_End),
                [this] { setCurrentPage(pageCount() - 1); });
    auto* pageCaption = new QLabel(QStringLiteral(" 页码："), bar);
    pageBox_ = new QSpinBox(bar);
    // The range is at least 1..1, so a document of zero pages still shows page 1.
    pageBox_->setRange(1, std::max(1, pages_.pageCount));
    pageBox_->setAccessibleName(QStringLiteral("页码："));
    pageCaption->setBuddy(pageBox_);
    // The box is 1-based and the view is 0-based; setCurrentPage clamps through the view, so no
    // value can select a missing page.
    connect(pageBox_, &QSpinBox::valueChanged, this, [this](int v) { setCurrentPage(v - 1); });
    pageCountLabel_ = new QLabel(QStringLiteral(" 共 %1 页 ").arg(pages_.pageCount), bar);
    bar->addWidget(pageCaption);
    bar->addWidget(pageBox_);
    bar->addWidget(pageCountLabel_);
    bar->addSeparator();
    add(QStringLiteral("打印设置"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P),
        [this] { printSetup(); });
    print_ = add(QStringLiteral("打印"), QKeySequence::Print, [this] {
        // A printer that cannot be opened must not look like a finished print.
        if (!printPages())
            platform().warning(this, QStringLiteral("打印失败，请检查打印机设置。"));
    });
    add(QStringLiteral("关闭"), {}, [this] { reject(); });

    scroll_ = new QScrollArea(this);
    scroll_->setAlignment(Qt::AlignCenter);
    scroll_->setBackgroundRole(QPalette::Dark);
    // The view keeps a reference to pages_, so pages laid out anew into pages_ reach it without
    // building a new view.
    view_ = new PreviewPageView(pages_, scroll_);
    scroll_->setWidget(view_);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // These captions must match the texts given to add above, because splitOffCommands finds the
    // actions by their text.
    layout->addWidget(splitOffCommands(
        bar, {QStringLiteral("打印设置"), QStringLiteral("打印"), QStringLiteral("关闭")}));
    layout->addWidget(scroll_, 1);
    status_ = new QLabel(this);
    status_->setAccessibleName(QStringLiteral("状态"));
    status_->setContentsMargins(6, 2, 6, 2);
    layout->addWidget(status_);
    updateStatus();
    updateControls();
}

PreviewDialog::~PreviewDialog() = default;

int PreviewDialog::currentPage() const {
    return view_->page();
}

// Scrolling back to the top gives followPage a known starting point. A sheet that fits the
// viewport stays there; a larger sheet is scrolled to the new page's ink.
void PreviewDialog::setCurrentPage(int index) {
    view_->setPage(index);
    scroll_->verticalScrollBar()->setValue(0);
    followPage(scroll_, view_, pages_);
    updateControls();
}

// For example, at 96 dpi the natural scale is 3.78 px/mm, so 7.56 px/mm reads as 200 %.
double PreviewDialog::zoomPercent() const {
    return 100.0 * view_->pixelsPerMm() / view_->naturalPixelsPerMm();
}

// Zooming by hand ends fitting, so later resizes keep this zoom. The centre is read before the
// view changes size, because it depends on the old scale.
void PreviewDialog::setZoomPercent(double percent) {
    fit_ = Fit::None;
    const auto centre = viewCentreMm(scroll_, view_);
    view_->setPixelsPerMm(view_->naturalPixelsPerMm() * percent / 100.0);
    followZoom(scroll_, view_, pages_, centre);
    updateControls();
}

void PreviewDialog::zoomIn() {
    // Steps by a quarter: 100 → 125 → 156.25, stopping at 400. The view's own clamp to 40 px/mm
    // can hold the zoom lower on a low-dpi screen.
    setZoomPercent(std::min(400.0, zoomPercent() * 1.25));
}

void PreviewDialog::zoomOut() {
    // 100 → 80 → 64, and never below 10 %.
    setZoomPercent(std::max(10.0, zoomPercent() / 1.25));
}

void PreviewDialog::fitWholePage() {
    fit_ = Fit::WholePage;
    applyFit();
}

void PreviewDialog::fitPageWidth() {
    fit_ = Fit::PageWidth;
    applyFit();
}

// maximumViewportSize is the room the scroll area would have with no scroll bars. The 2 × 12 px
// grey border is taken off, and each side is kept at 10 px or more so the scale stays positive in
// a tiny window.
QSizeF PreviewDialog::viewportRoom() const {
    // As if no scroll bar took room: a fitted page needs none.
    const QSize vp = scroll_->maximumViewportSize();
    const double border = 2 * PreviewPageView::kBorder;
    return {std::max(10.0, vp.width() - border), std::max(10.0, vp.height() - border)};
}

void PreviewDialog::applyFit() {
    const QSizeF paper = view_->paperSizeMm();
    const QSizeF room = viewportRoom();
    // With Fit::None the scale is left as it is, and the call only re-centres and refreshes the
    // controls.
    double ppm = view_->pixelsPerMm();
    // Example: with 776 × 520 px of room, A4 (210 × 297 mm) gives 3.70 by width and 1.75 by
    // height. Whole page takes the smaller value, 1.75, so the full height fits.
    if (fit_ == Fit::WholePage)
        ppm = std::min(room.width() / paper.width(), room.height() / paper.height());
    else if (fit_ == Fit::PageWidth)
        // Leave room for the vertical scroll bar the taller page will need.
        ppm = (room.width() - scroll_->verticalScrollBar()->sizeHint().width()) / paper.width();
    const auto centre = viewCentreMm(scroll_, view_);
    view_->setPixelsPerMm(ppm);
    followZoom(scroll_, view_, pages_, centre);
    updateControls();
}

void PreviewDialog::updateControls() {
    const int page = currentPage();
    const int count = pageCount();
    first_->setEnabled(page > 0);
    prior_->setEnabled(page > 0);
    next_->setEnabled(page + 1 < count);
    last_->setEnabled(page + 1 < count);
    print_->setEnabled(count > 0);
    // Without the blocker, setValue would emit valueChanged and re-enter setCurrentPage from
    // inside updateControls.
    const QSignalBlocker block(pageBox_);
    pageBox_->setValue(page + 1);
    zoomLabel_->setText(QStringLiteral(" %1% ").arg(qRound(zoomPercent())));
}

void PreviewDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The viewport has its real size only once the dialog is shown, so the first fit waits until
    // then.
    applyFit();
}

void PreviewDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (fit_ != Fit::None)
        applyFit();
}

void PreviewDialog::printSetup() {
    // The dialog offers pages 1..count, and at least 1..1.
    if (!platform().printDialog(this, printer_, 1, std::max(1, pageCount())))
        return; // the printer keeps what it had
    savePrinterChoice(pages_.printChoiceKey, printerChoiceOf(printer_));
    // A printer the seller has just chosen replaces any note about a remembered printer that was
    // missing.
    note_.clear();
    if (layForPrinter())
        pagesChanged();
    updateStatus();
}

// Example: with 5 pages and a range of 4..9, from = 4 and to = 5, so 2 pages are painted as
// indices 3 and 4. A toPage of 0 means through the last page, CurrentPage prints only the shown
// page, and any other range prints every page.
bool PreviewDialog::printPages() {
    // Whatever changed the printer since, the pages print as laid out for it.
    if (layForPrinter())
        pagesChanged();
    if (pageCount() <= 0)
        return false;
    int from = 1, to = pageCount();
    if (printer_.printRange() == QPrinter::PageRange && printer_.fromPage() > 0) {
        from = std::clamp(printer_.fromPage(), 1, pageCount());
        to = std::clamp(printer_.toPage() > 0 ? printer_.toPage() : pageCount(), from, pageCount());
    } else if (printer_.printRange() == QPrinter::CurrentPage) {
        from = to = currentPage() + 1;
    }
    PageSource range = pages_;
    range.pageCount = to - from + 1;
    // The lambda reads pages_ through this rather than through the copy, so it is valid only while
    // the dialog lives; it is used only within this call.
    range.paintPage = [this, from](QPainter& p, int i) {
        if (pages_.paintPage)
            pages_.paintPage(p, from - 1 + i);
    };
    if (!paintPagesOn(printer_, range))
        return false;
    // printed hears only of pages handed over without error, as 0-based indices into pages_.
    if (pages_.printed)
        pages_.printed(this, from - 1, to - 1);
    return true;
}

} // namespace tolvi
