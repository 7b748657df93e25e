/*
 * Shows progress briefly, then leaves for a location the table knows. The constructor only
 * schedules the move; targetFor picks the mapped route if the table has it, else the splash. With
 * neither, it returns an empty string, and the page stays and logs a warning.
 */
#include "shell/router/unknown_route_page.h"

#include "core/logging/logging.h"
#include "shell/router/app_router.h"
#include "shell/router/route_mapper.h"
#include "shell/ui/progress_ring.h"

#include <QTimer>
#include <QVBoxLayout>

UnknownRoutePage::UnknownRoutePage(AppRouter* router, QString location, QWidget* parent)
    : QWidget(parent), m_router(router), m_location(std::move(location)) {
    setObjectName(QStringLiteral("UnknownRoutePage"));
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(new ProgressRing(36, this), 0, Qt::AlignCenter);
    layout->addStretch();

    // Deferred to the event loop so that the constructor does not itself navigate; with this as
    // context, the call is dropped if the page is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (!m_router) return;
        const QString target = targetFor(*m_router, m_location);
        if (target.isEmpty()) {
            logWarning(QStringLiteral("No page to show for an unknown location, and no splash route"));
            return;
        }
        m_router->go(target);
    });
}

QString UnknownRoutePage::targetFor(const AppRouter& router, const QString& location) {
    const std::optional<QString> mapped = RouteMapper::map(location);
    // A mapped route whose page is not in the table would land here again; the splash ends the chain.
    if (mapped && router.table().matches(*mapped)) return *mapped;
    const QString fallback = QStringLiteral("/splash");
    return router.table().matches(fallback) ? fallback : QString();
}
