#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QMenu;
class QWidget;

// Where a pop-up of size that would open at global (its start corner: the top left, the top right in Arabic)
// stands once kept inside the window of anchor: moved in from any edge it would cross, never cut off by it.
QRect insideWindow(const QWidget* anchor, const QPoint& global, const QSize& size, Qt::LayoutDirection direction);

// Opens menu at global as QMenu::popup does, kept inside its parent's window.
//   popupInsideWindow(menu, view->viewport()->mapToGlobal(button.bottomLeft()));
void popupInsideWindow(QMenu* menu, const QPoint& global);
