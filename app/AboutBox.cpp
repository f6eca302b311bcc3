/*
 * Builds the modal about dialog: a fixed-size window painted with a background picture, with
 * see-through labels placed at absolute positions over it, two link labels that open the mail and
 * web addresses, and a default OK button that accepts. The constructor lays everything out once;
 * paintEvent draws the picture stretched over the whole dialog, and showEvent recentres the dialog
 * on its screen each time it opens.
 */
#include "app/AboutBox.h"

#include "app/LinkLabel.h"
#include "app/Pictures.h"
#include "app/SupportInfo.h"
#include "platform/Platform.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QUrl>

namespace tolvi {
namespace {

// Gives a label a fixed rectangle and makes it see-through, so the dialog's painted picture shows
// behind its text. It returns the same pointer with the type it was given, so a LinkLabel can be
// kept as a LinkLabel without a cast.
template <typename L> L* place(L* label, const QRect& geometry) {
    label->setGeometry(geometry);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAutoFillBackground(false);
    return label;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      background_(aboutPicture()) {
    setWindowTitle(QStringLiteral("关于软件..."));
    setAccessibleName(windowTitle());
    setModal(true);
    // The dialog takes the picture's size, so the fixed label rectangles below line up with the
    // picture.
    setFixedSize(kAboutPictureSize);

    auto* title =
        place(new QLabel(QStringLiteral("《Tolvi快递单打印软件》"), this), QRect(24, 14, 300, 26));
    QFont big = title->font();
    big.setPixelSize(17);
    big.setBold(true);
    title->setFont(big);
    title->setStyleSheet(QStringLiteral("color: #1d3f73;"));

    place(new QLabel(QStringLiteral("Email："), this), QRect(40, 50, 56, 20));
    mailLabel = place(new LinkLabel(support::kMailAddress, this), QRect(100, 50, 230, 20));
    place(new QLabel(QStringLiteral("网 站："), this), QRect(40, 74, 56, 20));
    webLabel = place(new LinkLabel(support::kWebAddress, this), QRect(100, 74, 230, 20));
    for (LinkLabel* l : {mailLabel, webLabel})
        l->setStyleSheet(QStringLiteral("color: #0000ee;"));
    auto* notice = place(new QLabel(support::kNotice, this), QRect(40, 100, 260, 40));
    notice->setWordWrap(true);
    notice->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    okButton = new QPushButton(QStringLiteral("确 定"), this);
    okButton->setAccessibleName(okButton->text());
    okButton->setGeometry(300, 128, 75, 25);
    okButton->setDefault(true);

    // The mailto: prefix makes the mail address open in a mail client rather than a browser.
    connect(mailLabel, &LinkLabel::clicked, this,
            [this] { openAddress(this, QUrl(QStringLiteral("mailto:") + support::kMailAddress)); });
    connect(webLabel, &LinkLabel::clicked, this,
            [this] { openAddress(this, QUrl(support::kWebAddress)); });
    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void TAboutBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(rect(), background_);
}

void TAboutBox::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Centred on the desktop, not over the window that opened it.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

} // namespace tolvi
