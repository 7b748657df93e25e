/*
 * Lays out a page's top bar as one row: a leading button, a title that takes the spare width, and
 * a nested row for the actions. The one leading button serves as back arrow or menu button, and
 * m_menu decides its icon, its name and what a click does. setBackVisible and setMenuButton both
 * write that flag, so the later call wins.
 */
#include "shell/ui/app_bar.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "shell/router/app_router.h"
#include "shell/ui/icons.h"
#include "shell/ui/page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaMethod>
#include <QToolButton>
#include <QTransform>

AppBar::AppBar(QWidget* parent)
    : QWidget(parent), m_layout(new QHBoxLayout(this)), m_leading(new QToolButton(this)), m_title(new QLabel(this)),
      m_actions(new QHBoxLayout) {
    setObjectName(QStringLiteral("AppBar"));
    setAttribute(Qt::WA_StyledBackground);
    setFixedHeight(kHeight);
    m_layout->setContentsMargins(8, 0, 12, 0);
    m_layout->setSpacing(4);
    m_leading->setObjectName(QStringLiteral("appBarLeading"));
    m_leading->setIconSize(QSize(24, 24));
    m_leading->hide();
    setTextStyle(m_title, TextStyle::titleLarge, 700);
    m_title->setContentsMargins(8, 0, 8, 0);
    m_actions->setSpacing(4);
    m_layout->addWidget(m_leading);
    m_layout->addWidget(m_title, 1);
    m_layout->addLayout(m_actions);
    connect(m_leading, &QToolButton::clicked, this, [this] {
        if (m_menu) {
            emit menuClicked();
            return;
        }
        // The pop is only a fallback: once anything is connected to backClicked, the bar just
        // emits, and the receiver has to leave the page itself.
        if (isSignalConnected(QMetaMethod::fromSignal(&AppBar::backClicked))) emit backClicked();
        else AppRouter::of(this)->pop();
    });
    bindRetranslate(this, [this] { nameLeading(); });
    updateBackIcon();
}

void AppBar::setTitle(const QString& title) { m_title->setText(title); }

QString AppBar::title() const { return m_title->text(); }

void AppBar::setBackVisible(bool visible) {
    // Cleared before updateBackIcon, which returns early in menu mode and would leave the menu
    // icon on the button.
    m_menu = false;
    m_leading->setVisible(visible);
    updateBackIcon();
}

QToolButton* AppBar::setMenuButton() {
    m_menu = true;
    m_leading->setIcon(kitIcon(KitIcon::menu, appTheme().colors.onSurface));
    nameLeading();
    m_leading->show();
    return m_leading;
}

void AppBar::addAction(QWidget* action) { m_actions->addWidget(action); }

void AppBar::updateBackIcon() {
    if (m_menu) return;
    // The arrow points to the start edge, so it turns round in Arabic.
    QPixmap arrow = kitPixmap(KitIcon::back, appTheme().colors.onSurface, 24);
    if (layoutDirection() == Qt::RightToLeft) {
        const qreal dpr = arrow.devicePixelRatio();
        arrow = arrow.transformed(QTransform().scale(-1, 1));
        // Set again after the flip so the arrow keeps its logical size: at a ratio of 2, 48 pixels
        // still count as 24.
        arrow.setDevicePixelRatio(dpr);
    }
    m_leading->setIcon(QIcon(arrow));
    nameLeading();
}

void AppBar::nameLeading() {
    const QString name = m_menu ? tr2("Menu", "القائمة") : tr2("Back", "رجوع");
    m_leading->setToolTip(name);
    m_leading->setAccessibleName(name);
}

void AppBar::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LayoutDirectionChange) updateBackIcon();
    QWidget::changeEvent(event);
}
