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
    m_caption = new CaptionStrip(this);
    m_caption->setObjectName(QStringLiteral("RouterWindowCaption"));
    m_caption->hide();
    layout->addWidget(m_caption);
    if (router->view()) layout->addWidget(router->view(), 1);
    // After the page of the new location is in place, and again once a page's own strip takes the title bar.
    connect(router, &AppRouter::locationChanged, this, [this] { QTimer::singleShot(0, this, [this] { refreshCaption(); }); });
    QTimer::singleShot(0, this, [this] { refreshCaption(); });
}

void RouterWindow::refreshCaption() {
    if (!m_router || !m_router->view()) return;
    QWidget* shown = m_router->view()->currentWidget();
    const bool ownStrip = shown && !shown->findChildren<CaptionStrip*>().isEmpty();
    m_caption->setVisible(CaptionStrip::hasTakenTitleBar() && !ownStrip);
}
