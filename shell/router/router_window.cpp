#include "shell/router/router_window.h"

#include "shell/router/app_router.h"
#include "shell/ui/caption_strip.h"

#include <QTimer>
#include <QVBoxLayout>

RouterWindow::RouterWindow(AppRouter* router, QWidget* parent) : QWidget(parent), m_router(router) {
    setObjectName(QStringLiteral("RouterWindow"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The strip is made when a page first needs it: most starts never do, and the first frame has no use for it.
    if (router->view()) layout->addWidget(router->view(), 1);
    // After the page of the new location is in place, and again once a page's own strip takes the title bar.
    connect(router, &AppRouter::locationChanged, this, [this] { QTimer::singleShot(0, this, [this] { refreshCaption(); }); });
    QTimer::singleShot(0, this, [this] { refreshCaption(); });
}

void RouterWindow::refreshCaption() {
    if (!m_router || !m_router->view()) return;
    QWidget* shown = m_router->view()->currentWidget();
    const bool ownStrip = shown && !shown->findChildren<CaptionStrip*>().isEmpty();
    const bool wanted = CaptionStrip::hasTakenTitleBar() && !ownStrip;
    if (!m_caption) {
        if (!wanted) return;
        m_caption = new CaptionStrip(this);
        m_caption->setObjectName(QStringLiteral("RouterWindowCaption"));
        static_cast<QVBoxLayout*>(layout())->insertWidget(0, m_caption);
    }
    m_caption->setVisible(wanted);
}
