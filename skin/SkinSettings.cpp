/*
 * Keeps the chosen skin in the settings and offers the skins as a menu. selectSkin applies and
 * saves a choice, and restoreSkin applies the saved one. The menu's ticks follow skinChanged, so
 * they stay right whichever path changed the skin.
 */
#include "skin/SkinSettings.h"

#include "platform/SettingsStore.h"
#include "skin/SkinEngine.h"

#include <QActionGroup>
#include <QMenu>

namespace tolvi {
namespace {

const QString kSkinValue = QStringLiteral("skin");

} // namespace

bool selectSkin(SkinEngine& engine, int n) {
    if (!engine.loadSkin(n))
        return false;
    SettingsStore::write(kKeyKdd, kSkinValue, QString::number(n));
    return true;
}

// If no stored skin sits behind the saved digit, loadSkin returns false and the current look
// stays; nothing is written back here.
void restoreSkin(SkinEngine& engine) {
    const QString saved = SettingsStore::read(kKeyKdd, kSkinValue);
    // Only a single digit names a skin; "02", " 2" or "-1" are other texts.
    if (saved.size() != 1 || saved.at(0) < QLatin1Char('0') || saved.at(0) > QLatin1Char('9'))
        return;
    engine.loadSkin(saved.at(0).digitValue());
}

QMenu* createSkinMenu(SkinEngine& engine, QWidget* parent) {
    auto* menu = new QMenu(QStringLiteral("皮肤界面"), parent);
    menu->setAccessibleName(menu->title());
    // The skin in use is the one ticked entry; the built-in look ticks none.
    auto* group = new QActionGroup(menu);
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const QStringList captions = engine.captions();
    for (int n = 0; n < captions.size(); ++n) {
        QAction* action = menu->addAction(captions.at(n));
        action->setCheckable(true);
        action->setChecked(n == engine.currentSkin());
        group->addAction(action);
        QObject::connect(action, &QAction::triggered, &engine,
                         [&engine, n] { selectSkin(engine, n); });
    }
    // Action n is skin n, because the menu holds only the skin entries, in order; the -1 from
    // restoreBuiltIn unticks them all.
    QObject::connect(&engine, &SkinEngine::skinChanged, menu, [menu](int current) {
        const QList<QAction*> actions = menu->actions();
        for (int n = 0; n < actions.size(); ++n)
            actions.at(n)->setChecked(n == current);
    });
    return menu;
}

} // namespace tolvi
