#include "shell/router/app_router.h"

#include "core/theme/text_styles.h"
#include "shell/router/leave_guard.h"
#include "shell/router/router_entry.h"
#include "shell/router/unknown_route_page.h"
#include "shell/ui/page_viewport.h"

#include <QKeySequence>
#include <QShortcut>
#include <QTimer>

RouterView::RouterView(AppRouter* router) : m_router(router) {
    setObjectName(QStringLiteral("RouterView"));
    auto* back = new QShortcut(QKeySequence::Back, this);
    back->setContext(Qt::WidgetWithChildrenShortcut);
    connect(back, &QShortcut::activated, this, [this] {
        if (m_router) m_router->pop();
    });
}

AppRouter::AppRouter(RouteTable table, QString initialLocation, QObject* parent)
    : QObject(parent), m_table(std::move(table)), m_view(new RouterView(this)) {
    if (!initialLocation.isEmpty()) go(initialLocation);
}

AppRouter::~AppRouter() {
    // An embedded view belongs to its parent; a free one is ours.
    if (m_view && !m_view->parent()) delete m_view.data();
}

void AppRouter::go(const QString& location, const QVariant& extra) { navigate(location, extra, Mode::go); }

void AppRouter::push(const QString& location, const QVariant& extra) { navigate(location, extra, Mode::push); }

bool AppRouter::endSession(const QString& location) {
    if (!mayEndSession()) return false;
    navigate(location, {}, Mode::endSession);
    return true;
}

bool AppRouter::mayEndSession() const {
    for (const Entry& e : m_entries) {
        if (!LeaveGuard::pageMayEndSession(e.widget)) return false;
    }
    return true;
}

bool AppRouter::pop() {
    if (m_building) {
        QTimer::singleShot(0, this, [this] { pop(); });
        return canPop();
    }
    if (!canPop() || !topMayLeave()) return false;
    Entry top = m_entries.back();
    m_entries.pop_back();
    if (m_view && m_entries.back().widget) m_view->setCurrentWidget(m_entries.back().widget);
    discard(top);
    emit locationChanged(location());
    return true;
}

bool AppRouter::closePage(const QWidget* page) {
    if (m_building) {
        QTimer::singleShot(0, this, [this, guard = QPointer<const QWidget>(page)] {
            if (guard) closePage(guard);
        });
        return indexOf(page) >= 0 && canPop();
    }
    const int index = indexOf(page);
    if (index < 0 || !canPop()) return false;
    if (index == static_cast<int>(m_entries.size()) - 1) return pop();
    // Below the top: the page on screen stays where it is.
    Entry gone = m_entries[static_cast<size_t>(index)];
    m_entries.erase(m_entries.begin() + index);
    discard(gone);
    return true;
}

int AppRouter::indexOf(const QWidget* widget) const {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        for (size_t i = 0; i < m_entries.size(); ++i) {
            if (m_entries[i].widget == w || m_entries[i].page == w) return static_cast<int>(i);
        }
        if (qobject_cast<const RouterView*>(w)) break;
    }
    return -1;
}

bool AppRouter::topMayLeave() const {
    return m_entries.empty() || LeaveGuard::pageMayLeave(m_entries.back().widget);
}

bool AppRouter::stackMayLeave() const {
    for (const Entry& e : m_entries) {
        if (!LeaveGuard::pageMayLeave(e.widget)) return false;
    }
    return true;
}

QString AppRouter::location() const { return m_entries.empty() ? QString() : m_entries.back().location; }

QStringList AppRouter::locations() const {
    QStringList out;
    for (const Entry& e : m_entries) out << e.location;
    return out;
}

QWidget* AppRouter::currentPage() const { return m_entries.empty() ? nullptr : m_entries.back().page.data(); }

AppRouter* AppRouter::of(const QWidget* widget) {
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (const auto* view = qobject_cast<const RouterView*>(w)) {
            if (view->router()) return view->router();
        }
    }
    return &routerEntry();
}

AppRouter::Entry AppRouter::build(const QString& location, const QVariant& extra) {
    Entry entry;
    entry.location = location;
    // Only the page of a held first frame is built before the app's faces are in (it draws no text in that frame).
    loadAppFontsUnlessFirstFrameHeld();
    // No page sets the window's size: what does not fit scrolls. The viewport is made first, in its place, so that
    // the page (and the frame around it) is made or moved into where it is shown once: every change of parent
    // restyles the whole subtree under the application's style sheet.
    auto* viewport = new PageViewport(nullptr, m_view);
    QWidget* held = nullptr;
    if (const auto found = m_table.match(location, extra)) {
        entry.page = found->row->build(found->args);
        if (entry.page && found->row->frame == RouteFrame::shell) {
            const ShellFrameFactory frame = m_frame ? m_frame : installedShellFrame();
            held = frame(entry.page, location, viewport->viewport());
        } else {
            held = entry.page;
        }
    }
    if (!held) {
        entry.page = new UnknownRoutePage(this, location);
        held = entry.page;
    }
    viewport->hold(held);
    entry.widget = viewport;
    return entry;
}

void AppRouter::navigate(const QString& location, const QVariant& extra, Mode mode) {
    if (m_building) {
        // A page asked to leave while it was being built; finish this navigation first.
        QTimer::singleShot(0, this, [this, location, extra, mode] { navigate(location, extra, mode); });
        return;
    }
    const bool replace = mode != Mode::push;
    if (mode == Mode::go && !stackMayLeave()) return;
    m_building = true;
    Entry entry = build(location, extra);
    m_building = false;

    std::vector<Entry> old;
    if (replace) old.swap(m_entries);
    m_entries.push_back(entry);
    if (m_view) {
        m_view->addWidget(entry.widget);
        m_view->setCurrentWidget(entry.widget);
    }
    for (Entry& e : old) discard(e);
    emit locationChanged(location);
}

void AppRouter::discard(Entry& entry) {
    if (!entry.widget) return;
    if (m_view) m_view->removeWidget(entry.widget);
    entry.widget->hide();
    // Navigation is often started from inside the page that goes away.
    entry.widget->deleteLater();
}
