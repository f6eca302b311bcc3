#include "skin/SkinEngine.h"

#include "skin/SkinStore.h"

#include <QApplication>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QToolTip>

// The glyphs of the style sheets live in a resource of this static library.
static void initSkinResources() {
    Q_INIT_RESOURCE(skin);
}

namespace tolvi {
namespace {

// The skins are drawn on Fusion, which honours every palette role on all
// platforms; native styles ignore parts of it.
const QString kSkinStyle = QStringLiteral("Fusion");

// The drawing style under the program's proxy style, if it has one.
QStyle* baseStyle() {
    QStyle* style = QApplication::style();
    if (auto* proxy = qobject_cast<QProxyStyle*>(style))
        return proxy->baseStyle();
    return style;
}

} // namespace

SkinEngine::SkinEngine(QObject* parent)
    : QObject(parent), builtInStyle_(baseStyle()->name()), builtInPalette_(QApplication::palette()),
      builtInStyleSheet_(qApp->styleSheet()), hints_(QToolTip::palette()) {
    initSkinResources();
}

int SkinEngine::skinCount() const {
    return skin::storedSkinCount();
}

QStringList SkinEngine::captions() const {
    QStringList out;
    for (int n = 0; n < skinCount(); ++n)
        out << skin::storedSkin(n)->caption;
    return out;
}

bool SkinEngine::loadSkin(int n) {
    const auto s = skin::storedSkin(n);
    if (!s)
        return false;
    // Hints keep the program's own colours under every skin; the later rule
    // wins over the skin's own.
    const QColor tip = hints_.color(QPalette::Inactive, QPalette::ToolTipBase);
    const QColor tipText = hints_.color(QPalette::Inactive, QPalette::ToolTipText);
    QPalette palette = s->palette;
    palette.setColor(QPalette::ToolTipBase, tip);
    palette.setColor(QPalette::ToolTipText, tipText);
    const QString hintRule = QStringLiteral("\nQToolTip { color: %1; background-color: %2; }\n")
                                 .arg(tipText.name(), tip.name());
    apply(kSkinStyle, palette, s->styleSheet + hintRule);
    current_ = n;
    Q_EMIT skinChanged(n);
    return true;
}

void SkinEngine::restoreBuiltIn() {
    apply(builtInStyle_, builtInPalette_, builtInStyleSheet_);
    current_ = -1;
    Q_EMIT skinChanged(-1);
}

void SkinEngine::apply(const QString& styleName, const QPalette& palette,
                       const QString& styleSheet) {
    // The palette goes in before the old sheet comes off: taking a sheet away
    // hands each widget the application palette of that moment. setStyle
    // resets the application palette, so it is set again after a style change.
    QApplication::setPalette(palette);
    qApp->setStyleSheet(QString());
    if (baseStyle()->name().compare(styleName, Qt::CaseInsensitive) != 0) {
        if (QStyle* style = QStyleFactory::create(styleName)) {
            // The program's proxy (hint timing) stays; only the look under it
            // changes.
            if (auto* proxy = qobject_cast<QProxyStyle*>(QApplication::style()))
                proxy->setBaseStyle(style);
            else
                QApplication::setStyle(style);
            QApplication::setPalette(palette);
        }
    }
    qApp->setStyleSheet(styleSheet);
}

} // namespace tolvi
