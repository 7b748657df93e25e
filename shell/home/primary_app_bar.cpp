/*
 * Draws a page's top bar and decides what its leading button does. m_kind is fixed at
 * construction, while m_toDrawer is worked out from the router when the bar is shown; together
 * they choose the button's icon, name and action. A click either goes out as leadingClicked, for
 * the owner to handle, or opens the drawer directly.
 */
#include "shell/home/primary_app_bar.h"

#include "core/theme/text_styles.h"
#include "shell/home/drawer_reach.h"
#include "shell/home/shell_drawer.h"
#include "shell/router/app_router.h"
#include "core/l10n/bilingual.h"
#include "shell/ui/icons.h"
#include "shell/ui/page.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QToolButton>
#include <QTransform>

PrimaryAppBar::PrimaryAppBar(Leading leading, QWidget* parent) : QWidget(parent), m_kind(leading) {
    setObjectName(QStringLiteral("PrimaryAppBar"));
    setFixedHeight(kHeight);
    m_layout = new QHBoxLayout(this);
    m_layout->setContentsMargins(8, 0, 12, 0);
    m_layout->setSpacing(8);
    m_leading = new QToolButton(this);
    m_leading->setObjectName(leading == Leading::back ? QStringLiteral("AppBarBack") : QStringLiteral("AppBarMenu"));
    m_leading->setAutoRaise(true);
    m_leading->setCursor(Qt::PointingHandCursor);
    m_leading->setIconSize(QSize(24, 24));
    m_leading->setFixedSize(40, 40);
    // The radius is half the button's 40 pixels, which makes the hover background a circle.
    m_leading->setStyleSheet(QStringLiteral("QToolButton { border: none; border-radius: 20px; }"
                                            "QToolButton:hover { background: rgba(255,255,255,0.15); }"));
    bindRetranslate(m_leading, [this] { nameLeading(); });
    // Connected to pressLeading, not straight to the signal, because the click's meaning can
    // change after construction.
    connect(m_leading, &QToolButton::clicked, this, &PrimaryAppBar::pressLeading);
    m_layout->addWidget(m_leading);
    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("AppBarTitle"));
    m_title->setFont(appFont(18, 700));
    m_title->setStyleSheet(QStringLiteral("color: white;"));
    // The stretch gives the title the spare width and so pushes the actions to the end edge.
    m_layout->addWidget(m_title, 1);
    m_actions = new QHBoxLayout;
    m_actions->setSpacing(4);
    m_layout->addLayout(m_actions);
    updateLeadingIcon();
}

void PrimaryAppBar::setTitle(const QString& title) { m_title->setText(title); }
QString PrimaryAppBar::title() const { return m_title->text(); }
void PrimaryAppBar::addAction(QWidget* action) { m_actions->addWidget(action); }

// In drawer mode leadingClicked stays silent, so an owner's "go back" handler does not run as
// well. A bar of kind menu keeps m_toDrawer false and emits the signal; its owner opens the
// drawer, as PageScaffold does.
void PrimaryAppBar::pressLeading() {
    if (!m_toDrawer) {
        emit leadingClicked();
        return;
    }
    if (QWidget* page = parentWidget()) ShellDrawer::open(page);
}

void PrimaryAppBar::updateLeadingRole() {
    if (m_kind != Leading::back) return;
    const AppRouter* router = AppRouter::of(this);
    const QWidget* top = router ? router->currentPage() : nullptr;
    // True when the bar sits inside the router's current page and that page has nothing to pop to.
    // A non-null top implies a router, so canPop is not reached without one; with no router the
    // arrow stays.
    const bool alone = top && (top == this || top->isAncestorOf(this)) && !router->canPop();
    // The steps below run just when the mode flips, so a drawer button has to be among the actions
    // before the bar is shown to be counted.
    if (alone == m_toDrawer) return;
    m_toDrawer = alone;
    nameLeading();
    // The bar's own drawer button already opens the drawer: one is enough.
    bool carriesDrawer = false;
    for (int i = 0; i < m_actions->count(); ++i) {
        const QWidget* action = m_actions->itemAt(i)->widget();
        if (action && action->objectName() == QLatin1String("DrawerButton")) carriesDrawer = true;
    }
    // Leaving drawer mode makes the button visible again.
    m_leading->setVisible(!(m_toDrawer && carriesDrawer));
    updateLeadingIcon();
}

// Reads m_toDrawer, so it must run after that flag is set. It also runs on a change of language.
void PrimaryAppBar::nameLeading() {
    const bool menu = m_kind == Leading::menu || m_toDrawer;
    markDrawerOpener(m_leading, menu);
    const QString name = menu ? tr2(QStringLiteral("Menu"), QStringLiteral("القائمة"))
                              : tr2(QStringLiteral("Back"), QStringLiteral("رجوع"));
    m_leading->setAccessibleName(name);
    m_leading->setToolTip(name);
}

void PrimaryAppBar::showEvent(QShowEvent* event) {
    // The stack beneath the page is known once it is shown, and changes only while it is hidden.
    updateLeadingRole();
    QWidget::showEvent(event);
}

void PrimaryAppBar::updateLeadingIcon() {
    if (m_kind == Leading::menu || m_toDrawer) {
        m_leading->setIcon(kitIcon(KitIcon::menu, Qt::white));
        return;
    }
    QPixmap arrow = kitPixmap(KitIcon::back, Qt::white, 24);
    // The back arrow points to the start edge.
    if (layoutDirection() == Qt::RightToLeft) arrow = arrow.transformed(QTransform().scale(-1, 1));
    m_leading->setIcon(QIcon(arrow));
}

void PrimaryAppBar::changeEvent(QEvent* event) {
    // The arrow's direction is baked into its pixmap, so a change of direction needs a new icon.
    if (event->type() == QEvent::LayoutDirectionChange) updateLeadingIcon();
    QWidget::changeEvent(event);
}

void PrimaryAppBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x00, 0x88, 0xFE));
}
