/*
 * Styles a push button as a filled pill and leaves its positioning to the visible-corner helpers.
 * The constructor registers the button with them once, while a new label, font or language asks
 * for a fresh placement, since each can change the button's size.
 */
#include "shell/ui/floating_action_button.h"

#include "core/theme/text_styles.h"
#include "shell/ui/literal_text.h"
#include "shell/ui/visible_area.h"

#include <QEvent>

FloatingActionButton::FloatingActionButton(QWidget* parent, const QColor& fill) : QPushButton(parent) {
    setObjectName(QStringLiteral("FloatingActionButton"));
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(20, 20));
    setFont(appFont(14, 700));
    // The fill goes in as %1, and %2 is the same colour darkened by a factor of 1.12 for hovering.
    setStyleSheet(QStringLiteral("QPushButton#FloatingActionButton { background: %1; color: white; border: none; "
                                 "border-radius: 16px; padding: 14px 20px; }"
                                 "QPushButton#FloatingActionButton:hover { background: %2; }"
                                 "QPushButton#FloatingActionButton:disabled { background: #9E9E9E; }")
                      .arg(fill.name(), fill.darker(112).name()));
    keepInVisibleCorner(this, kMargin);
}

void FloatingActionButton::setLabel(const QString& text) {
    setText(literalMnemonic(text));
    place();
}

void FloatingActionButton::place() { placeInVisibleCorner(this, kMargin); }

void FloatingActionButton::changeEvent(QEvent* event) {
    // The base class handles the change first, so that placement works from the updated font.
    QPushButton::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LanguageChange) place();
}
