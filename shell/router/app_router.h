#pragma once

#include "shell/router/route_table.h"
#include "shell/router/shell_frame.h"

#include <QObject>
#include <QPointer>
#include <QStackedWidget>
#include <QString>
#include <QVariant>

#include <vector>

class AppRouter;

// The page stack on screen: shows the top page of its router. Alt+Left (Back) pops.
class RouterView : public QStackedWidget {
    Q_OBJECT
public:
    explicit RouterView(AppRouter* router);
    AppRouter* router() const { return m_router; }

private:
    QPointer<AppRouter> m_router;
};

// Moves between pages by location. "go" replaces the whole stack (splash, sign-in, sign-out, role homes, the
// shell's navigation); "push" stacks a page so that pop returns to the one below, and may carry one extra value
// (read by the page through RouteArgs::extra). A page finds its router with AppRouter::of(this).
//
//   AppRouter::of(this)->go(QStringLiteral("/login"));
//   AppRouter::of(this)->push(QStringLiteral("/marketing/visit/") + encodePathSegment(id), facilityName);
//   AppRouter::of(this)->pop();
//
// A location that no route matches shows UnknownRoutePage, which maps it with RouteMapper and goes on.
// A page holding a LeaveGuard that refuses keeps go (anywhere in the stack) and pop (on top) from doing anything;
// push stacks above it. Ending the session (endSession) passes every guard but those of one-time credentials.
// Navigating while a page is being built (from its constructor) runs after the current navigation.
class AppRouter : public QObject {
    Q_OBJECT
public:
    explicit AppRouter(RouteTable table, QString initialLocation = QStringLiteral("/splash"),
                       QObject* parent = nullptr);
    ~AppRouter() override;

    // The page stack widget. The router creates it; whoever embeds it takes it over as a child.
    RouterView* view() const { return m_view; }

    void go(const QString& location, const QVariant& extra = {});
    void push(const QString& location, const QVariant& extra = {});
    // Closes the top page; false (and nothing changes) when it is the only one.
    bool pop();
    // Takes the page that holds `page` (a page, its frame or a widget inside it) off the stack, wherever it is:
    // as pop when it is the top page, and without touching the pages above it otherwise. A page that closes
    // itself after an operation uses this, so that a page opened above it meanwhile stays. False (and nothing
    // changes) when the page is not on the stack or is the only one.
    bool closePage(const QWidget* page);
    bool canPop() const { return m_entries.size() > 1; }
    // Whether the top page lets itself be left now (its LeaveGuard).
    bool topMayLeave() const;
    // Whether every page on the stack lets itself be left now, as go asks.
    bool stackMayLeave() const;

    // Signing out: replaces the whole stack with the location whatever the pages' guards of the user's input say
    // (their requests run on, their pages are gone). False, and nothing changes, while a page holds one-time
    // credentials that have not been shown and closed yet (mayEndSession).
    bool endSession(const QString& location);
    bool mayEndSession() const;

    // The location of the top page, as navigated to.
    QString location() const;
    QStringList locations() const;
    // The top page itself (inside its frame for shell routes).
    QWidget* currentPage() const;
    const RouteTable& table() const { return m_table; }

    // The frame around shell pages; the installed one (installShellFrame) when not set.
    void setShellFrame(ShellFrameFactory factory) { m_frame = std::move(factory); }

    // The router whose view holds the widget; the app's router when it sits in none.
    static AppRouter* of(const QWidget* widget);

signals:
    void locationChanged(const QString& location);

private:
    struct Entry {
        QString location;
        QPointer<QWidget> widget;  // what the stack shows: the page, or its frame
        QPointer<QWidget> page;
    };

    enum class Mode { push, go, endSession };
    void navigate(const QString& location, const QVariant& extra, Mode mode);
    Entry build(const QString& location, const QVariant& extra);
    void discard(Entry& entry);
    // The index of the entry whose page holds the widget, or -1.
    int indexOf(const QWidget* widget) const;

    RouteTable m_table;
    ShellFrameFactory m_frame;
    QPointer<RouterView> m_view;
    std::vector<Entry> m_entries;
    bool m_building = false;
};
