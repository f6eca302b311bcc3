#pragma once
// The preview's toolbar row: its commands ("打印设置", "打印", "关闭") on a bar
// of their own at the right, which never gives up room; the zoom and page
// controls on the left go into their bar's extension menu first, however
// wide a long batch's page count makes them.

#include <QStringList>

class QToolBar;
class QWidget;

namespace tolvi {

// Moves the bar's actions of those captions to a second bar and returns the
// row holding both (the bar is reparented into it).
QWidget* splitOffCommands(QToolBar* bar, const QStringList& captions);

} // namespace tolvi
