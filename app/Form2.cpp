/*
 * Builds the network-point window: a grid of courier logo buttons, a back button, and a browser
 * area below them. Each button looks up its courier's address in addresses_, and navigateTo shows
 * that address. When the build has Qt WebEngine, the area is a QWebEngineView that loads the page
 * and enables the back button from its history. Otherwise it is a rich-text label whose link opens
 * the address in the system browser, and the back button is hidden. Addresses are copied into
 * addresses_ at construction, so setAddress can replace one before its button is pressed.
 */
#include "app/Form2.h"

#include "app/CourierSites.h"
#include "app/Pictures.h"
#include "platform/Platform.h"

#include <QLabel>
#include <QPushButton>

#if __has_include(<QWebEngineView>)
#include <QWebEngineHistory>
#include <QWebEngineView>
// Set by whether the WebEngine header can be found at build time. The header's browser()
// declaration uses the same test, so the two always agree.
#define TOLVI_HAS_WEBENGINE 1
#else
#define TOLVI_HAS_WEBENGINE 0
#endif

namespace tolvi {
namespace {

struct ButtonPlace {
    Courier courier;
    int left, top;
};

// There are two rows, 16 and 72 pixels down. Columns start at 31 and sit 160 pixels apart (31,
// 191, 351, 511, 671), and each button is the size of a logo.
constexpr ButtonPlace kPlaces[] = {
    {Courier::EMS, 31, 16},    {Courier::STO, 191, 16},     {Courier::YTO, 351, 16},
    {Courier::ZTO, 511, 16},   {Courier::ZJS, 671, 16},     {Courier::SF, 31, 72},
    {Courier::YUNDA, 191, 72}, {Courier::HUITONG, 351, 72}, {Courier::TTK, 511, 72},
};

// Covers the window below the button rows. Starting at x 8, a width of 1025 reaches the window's
// 1033-pixel width; starting at y 128, a height of 577 reaches its 705-pixel height.
const QRect kBrowserGeometry(8, 128, 1025, 577);

QString buttonName(Courier courier) {
    const QString listName = courierListName(courier);
    // A courier with no list name gets a fixed caption instead.
    return listName.isEmpty() ? QStringLiteral("宅急送") : listName;
}

} // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint) {
    setWindowTitle(QStringLiteral("网点查询"));
    setAccessibleName(windowTitle());
    setFixedSize(1033, 705);

    for (const ButtonPlace& place : kPlaces) {
        auto* b = new QPushButton(this);
        b->setGeometry(place.left, place.top, kLogoSize.width(), kLogoSize.height());
        b->setIcon(courierLogo(place.courier));
        b->setIconSize(kLogoSize);
        b->setFlat(true);
        b->setCursor(Qt::PointingHandCursor);
        b->setAccessibleName(buttonName(place.courier));
        b->setToolTip(buttonName(place.courier) + QStringLiteral("网点查询"));
        b->setStyleSheet(QStringLiteral("QPushButton { border: none; padding: 0; }"));
        buttons_.insert(place.courier, b);
        addresses_.insert(place.courier, courierWebAddress(place.courier));
        // The courier is copied out of the loop variable so each lambda keeps its own value.
        const Courier courier = place.courier;
        connect(b, &QPushButton::clicked, this, [this, courier] { navigateTo(courier); });
    }

    // Beside the logos: back to the page before, as in any browser.
    back_ = new QPushButton(QStringLiteral("← 返回"), this);
    back_->setGeometry(851, 72, 140, kLogoSize.height());
    back_->setAccessibleName(QStringLiteral("返回"));
    back_->setToolTip(QStringLiteral("返回上一页"));
    back_->setEnabled(false);

#if TOLVI_HAS_WEBENGINE
    auto* view = new QWebEngineView(this);
    view->setAccessibleName(QStringLiteral("网页"));
    connect(view, &QWebEngineView::loadFinished, this, &TForm2::pageLoaded);
    connect(back_, &QPushButton::clicked, view, &QWebEngineView::back);
    // The back button is re-checked against the page history after every URL change and every
    // finished load, so it stays disabled on the first page.
    auto updateBack = [this, view] { back_->setEnabled(view->history()->canGoBack()); };
    connect(view, &QWebEngineView::urlChanged, this, updateBack);
    connect(view, &QWebEngineView::loadFinished, this, updateBack);
    browserArea_ = view;
#else
    back_->hide();
    // Built without the browser component: the area offers the address to
    // the system's browser instead.
    fallback_ = new QLabel(this);
    fallback_->setAlignment(Qt::AlignCenter);
    fallback_->setWordWrap(true);
    fallback_->setFrameShape(QFrame::StyledPanel);
    fallback_->setTextFormat(Qt::RichText);
    fallback_->setAccessibleName(QStringLiteral("网页"));
    connect(fallback_, &QLabel::linkActivated, this,
            [this](const QString& link) { openAddress(this, QUrl(link)); });
    browserArea_ = fallback_;
#endif
    browserArea_->setGeometry(kBrowserGeometry);
}

bool TForm2::hasBrowser() {
    return TOLVI_HAS_WEBENGINE;
}

#if TOLVI_HAS_WEBENGINE
QWebEngineView* TForm2::browser() const {
    // The static_cast holds because, in a WebEngine build, the constructor always stores a
    // QWebEngineView in browserArea_.
    return static_cast<QWebEngineView*>(browserArea_);
}
#endif

void TForm2::navigateTo(Courier courier) {
    // A courier missing from addresses_ gives an empty QUrl.
    requested_ = addresses_.value(courier);
#if TOLVI_HAS_WEBENGINE
    browser()->setUrl(requested_);
#else
    // The address and the caption are HTML-escaped because the label renders rich text.
    const QString shown = requested_.toString().toHtmlEscaped();
    fallback_->setText(QStringLiteral("%1的网站：<br><a href=\"%2\">%2</a><br>"
                                      "（点击后用系统的浏览器打开）")
                           .arg(buttonName(courier).toHtmlEscaped(), shown));
    // Without a browser there is nothing to load, so the signal is emitted at once with true.
    // Listeners therefore see the same signal in both builds.
    Q_EMIT pageLoaded(true);
#endif
}

} // namespace tolvi
