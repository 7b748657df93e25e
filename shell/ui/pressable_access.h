#pragma once

#include <QString>

#include <functional>

class QWidget;

// Makes a widget that paints itself and answers a click (a card, a tile, a row, an avatar) a named button of the
// accessibility tree whose press action does what the click does; the name follows every language change.
//   namePressable(m_avatar, "Edit profile", "تعديل الملف الشخصي", [this] { openProfile(); });
void namePressable(QWidget* widget, const QString& english, const QString& arabic, std::function<void()> press);

// The same for a widget whose name is what it shows: its texts, read when asked, in the language on screen (a card
// with its title and figures).
void makePressable(QWidget* widget, std::function<void()> press);

// What a screen reader reads for a control that shows its name in child labels or only in its tooltip: the texts
// of its shown labels, else the tooltip. Empty when it shows none.
QString shownName(const QWidget* widget);

class QAction;
// Marks an icon a field shows only to say what it holds (a person before a name): the button Qt makes to show it
// is no pressable object for screen readers, only a picture.
void markDecorativeIcon(QAction* icon);

// A button without a name of its own or a text (an icon with a tooltip, a face built of labels) is read by its
// tooltip or its labels; installed once for the whole application by the first control the kit names.
void nameButtonsByWhatTheyShow();
