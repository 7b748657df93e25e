/*
 * Builds tenant-screen widgets whose stylesheets are filled in at run time from the caller's
 * colour. A new tag starts empty and is styled by the same function that later changes its text.
 * The widgets come back without a parent, so the caller must place or delete them.
 */
#include "features/partners/ui/turnkey_look.h"

#include "core/settings/app_settings.h"
#include "core/theme/text_styles.h"
#include "features/partners/ui/turnkey_icons.h"
#include "shell/ui/style_color.h"

#include <QLabel>
#include <QPushButton>

namespace turnkey_look {

QString tenantDomain() { return AppSettings::instance().tenantDomain(); }

// The object name doubles as the stylesheet selector, so it must be usable as an id there. A
// height of 48 yields "min-height: 48px"; the disabled fill keeps the colour at alpha 150 of 255,
// about 59%.
QPushButton* filledButton(const QString& objectName, const QString& icon, const QColor& fill, int height) {
    auto* button = new QPushButton;
    button->setObjectName(objectName);
    button->setMinimumHeight(height);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(appFont(15, 700));
    // An empty icon name leaves a text-only button.
    if (!icon.isEmpty()) button->setIcon(turnkeyIcon(icon, 20, Qt::white));
    // The app's button style has a height of its own; this one is as high as asked.
    button->setStyleSheet(QStringLiteral("QPushButton#%1 { background: %2; color: white; border: none; border-radius: 12px;"
                                         " padding: 0 16px; min-height: %5px; }"
                                         "QPushButton#%1:hover { background: %3; }"
                                         "QPushButton#%1:disabled { background: %4; }")
                              .arg(objectName, fill.name(), fill.darker(112).name(), styleSheetRgba(QColor(fill.red(), fill.green(), fill.blue(), 150)),
                                   QString::number(height)));
    return button;
}

QLabel* tag(const QString& objectName, const QColor& color) {
    auto* label = new QLabel;
    label->setObjectName(objectName);
    label->setFont(appFont(11, 800));
    setTagText(label, QString(), color);
    return label;
}

// Text and colour change together; the background is the same colour at alpha 30 of 255, about
// 12%.
void setTagText(QLabel* tag, const QString& text, const QColor& color) {
    tag->setText(text);
    tag->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 8px; padding: 4px 8px; }")
                           .arg(color.name(), styleSheetRgba(QColor(color.red(), color.green(), color.blue(), 30))));
}

}  // namespace turnkey_look
