#pragma once

#include <QString>

#include <functional>

class QWidget;

// Makes a widget that paints itself and answers a click (a card, a tile, a row, an avatar) a named button of the
// accessibility tree whose press action does what the click does; the name follows every language change.
//   namePressable(m_avatar, "Edit profile", "تعديل الملف الشخصي", [this] { openProfile(); });
void namePressable(QWidget* widget, const QString& english, const QString& arabic, std::function<void()> press);

class QAction;
// Marks an icon a field shows only to say what it holds (a person before a name): the button Qt makes to show it
// is no pressable object for screen readers, only a picture.
void markDecorativeIcon(QAction* icon);
