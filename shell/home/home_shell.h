#pragma once

#include "core/storage/session_generation.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class AppRouter;
class CaptionStrip;
class NavItemStrip;
class ShellTopBar;
class TenantWorkspaceBadge;

// The frame of every page inside the shell: the role's navigation (a header bar on a wide frame, a bottom bar
// on a narrow one) with the item of the current location selected, and the workspace badge above the page.
// Both layouts carry the window's caption strip at the top. Rebuilt from the role, the language and the width;
// it keeps no state of its own.
class HomeShell : public QWidget {
    Q_OBJECT
public:
    // 800 logical pixels and more is the wide layout.
    static constexpr int kWideBreakpoint = 800;

    HomeShell(QWidget* page, QString location, QWidget* parent = nullptr);

    QWidget* page() const { return m_page; }
    const QString& location() const { return m_location; }
    bool isWide() const { return m_wide; }
    CaptionStrip* captionStrip() const { return m_caption; }
    TenantWorkspaceBadge* badge() const { return m_badge; }
    ShellTopBar* topBar() const { return m_topBar; }
    NavItemStrip* bottomBar() const { return m_strip; }

    // The drawer's "Sign Out", from any page: starts the logout without waiting and goes to "/login" at once
    // (the app's router when none is given). While a page holds one-time credentials not yet shown, it says so
    // and answers false.
    static bool signOut(AppRouter* router);
    // The shell around widget (a page or anything on it); null outside one.
    static HomeShell* of(const QWidget* widget);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void rebuildItems();
    void applyWidth(int width);
    void select(int index);

    QPointer<QWidget> m_page;
    QString m_location;
    bool m_wide = true;
    CaptionStrip* m_caption = nullptr;
    TenantWorkspaceBadge* m_badge = nullptr;
    ShellTopBar* m_topBar = nullptr;
    NavItemStrip* m_strip = nullptr;
};

// Makes HomeShell the router's frame around shell pages. Runs by itself when the shell's object file is
// linked into the app; tests that build a router call it first.
void installHomeShellFrame();

// What the shell does with the offline queue's notice that the server refused an action for good: it shows in the
// window's one queue on the router on screen while the session the action was sent in still holds; a notice of a
// session that has ended is no news for whoever is signed in now, and is dropped.
void showRefusalNotice(const QString& text, const SessionTicket& session);
