#include "shell/home/page_scaffold.h"

#include "shell/home/primary_app_bar.h"
#include "shell/home/quick_actions_button.h"
#include "shell/home/shell_drawer.h"
#include "shell/notifications/notification_bell.h"
#include "shell/ui/page.h"
#include "shell/ui/page_viewport.h"
#include "shell/ui/visible_area.h"

#include <QEvent>
#include <QVBoxLayout>

PageScaffold::PageScaffold(QWidget* parent) : PageScaffold(Options{}, parent) {}

PageScaffold::PageScaffold(Options options, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("PageScaffold"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_bar = new PrimaryAppBar(PrimaryAppBar::Leading::menu, this);
    connect(m_bar, &PrimaryAppBar::leadingClicked, this, [this] { openDrawer(); });
    m_layout->addWidget(m_bar);
    if (options.bell) {
        m_bell = new NotificationBell(m_bar);
        m_bar->addAction(m_bell);
    }
    m_content = new QWidget;
    // The content scrolls below the bar when it needs more height than the window leaves it: the bar, and the
    // floating button, stay in view.
    m_viewport = new PageViewport(m_content, this);
    m_layout->addWidget(m_viewport, 1);
    if (options.quickActions) {
        m_quickActions = new QuickActionsButton(this);
        keepInVisibleCorner(m_quickActions, kFloatingMargin);
        // Runs after the button's own retranslation, so a new label's width is known.
        bindRetranslate(this, [this] { placeFloatingButton(); });
    }
}

void PageScaffold::setTitle(const QString& title) { m_bar->setTitle(title); }

void PageScaffold::setContent(QWidget* content) {
    if (!content || content == m_content) return;
    // The viewport lets the content set before go.
    m_viewport->hold(content);
    m_content = content;
    content->show();
    if (m_quickActions) {
        // Scrolled to its end, the content's last chips and buttons stand clear above the floating button.
        leaveFootRoom(content, m_quickActions->sizeHint().height() + 2 * kFloatingMargin);
        m_quickActions->raise();
    }
}

ShellDrawer* PageScaffold::openDrawer() { return ShellDrawer::open(this); }

void PageScaffold::placeFloatingButton() {
    if (m_quickActions) placeInVisibleCorner(m_quickActions, kFloatingMargin);
}

void PageScaffold::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeFloatingButton();
}

void PageScaffold::changeEvent(QEvent* event) {
    // The end edge moves with the layout direction.
    if (event->type() == QEvent::LayoutDirectionChange || event->type() == QEvent::FontChange) placeFloatingButton();
    QWidget::changeEvent(event);
}
