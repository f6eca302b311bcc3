/*
 * Builds the preview's toolbar row: each action whose text is one of the captions moves, in its
 * order, from the given bar to a new fixed-width bar. The original bar sits beside it with
 * stretch, so only the original bar loses room.
 */
#include "platform/PreviewCommands.h"

#include <QAction>
#include <QHBoxLayout>
#include <QToolBar>

namespace tolvi {

QWidget* splitOffCommands(QToolBar* bar, const QStringList& captions) {
    // The row takes the bar's parent; adding the bar to the row's layout below reparents it into
    // the row.
    auto* row = new QWidget(bar->parentWidget());
    auto* commands = new QToolBar(row);
    commands->setToolButtonStyle(bar->toolButtonStyle());
    commands->setStyleSheet(bar->styleSheet());
    for (QAction* a : bar->actions()) {
        // Actions are matched by visible text, so a caption must equal an action's text exactly,
        // and an action of any other text stays on the bar.
        if (!captions.contains(a->text()))
            continue;
        bar->removeAction(a);
        commands->addAction(a);
    }
    // The separator that led to the commands now ends the bar.
    while (!bar->actions().isEmpty() && bar->actions().constLast()->isSeparator())
        bar->removeAction(bar->actions().constLast());
    // A fixed width keeps every command button shown, and stretch 1 on the bar gives all the
    // squeeze to the zoom and page controls.
    commands->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar, 1);
    layout->addWidget(commands, 0);
    return row;
}

} // namespace tolvi
