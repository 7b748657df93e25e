#include "shell/home/page_scaffold.h"

#include "shell/home/primary_app_bar.h"
#include "shell/home/quick_actions_button.h"
#include "shell/home/shell_drawer.h"
#include "shell/notifications/notification_bell.h"
#include "shell/ui/page.h"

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
    m_content = new QWidget(this);
    m_layout->addWidget(m_content, 1);
    if (options.quickActions) {
        m_quickActions = new QuickActionsButton(this);
        m_quickActions->raise();
        // Runs after the button's own retranslation, so a new label's width is known.
        bindRetranslate(this, [this] { placeFloatingButton(); });
    }
}

void PageScaffold::setTitle(const QString& title) { m_bar->setTitle(title); }

void PageScaffold::setContent(QWidget* content) {
    if (!content || content == m_content) return;
    QWidget* old = m_content;
    m_layout->replaceWidget(old, content);
    m_content = content;
    content->setParent(this);
    content->show();
    delete old;
    if (m_quickActions) m_quickActions->raise();
}

ShellDrawer* PageScaffold::openDrawer() { return ShellDrawer::open(this); }

void PageScaffold::placeFloatingButton() {
    if (!m_quickActions) return;
    const QSize size = m_quickActions->sizeHint();
    const int y = height() - kFloatingMargin - size.height();
    const int x = layoutDirection() == Qt::RightToLeft ? kFloatingMargin : width() - kFloatingMargin - size.width();
    m_quickActions->setGeometry(x, y, size.width(), size.height());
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
