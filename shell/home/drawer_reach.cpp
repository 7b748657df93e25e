/*
 * Gives a shell its own menu button while its page stands alone on the router's stack and shows no
 * enabled button that opens the drawer. Buttons carry their role as dynamic properties, written by
 * the mark functions and read back by searching the page's descendants. Shell events and router
 * location changes both go through schedule(), which folds them into one check() on a later turn
 * of the event loop. check() settles the back buttons first, then shows, hides and places the menu
 * button.
 */
#include "shell/home/drawer_reach.h"

#include "shell/home/home_shell.h"
#include "shell/home/shell_drawer.h"
#include "shell/router/app_router.h"
#include "shell/ui/accessible_name.h"
#include "shell/ui/icons.h"
#include "shell/ui/pressable_access.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QToolButton>

namespace {

constexpr char kOpensDrawer[] = "opensDrawer";
constexpr char kBackButton[] = "leadsBack";
constexpr int kReachMargin = 10;
constexpr int kReachSize = 40;

// Watches one shell: shown alone on the stack with no way to the drawer on its page, it shows its own menu button.
class DrawerReach : public QObject {
  public:
    explicit DrawerReach(HomeShell* shell) : QObject(shell), m_shell(shell) { shell->installEventFilter(this); }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_shell && (event->type() == QEvent::Show || event->type() == QEvent::Resize ||
                                   event->type() == QEvent::LayoutDirectionChange))
            schedule();
        return QObject::eventFilter(watched, event);
    }

  private:
    // After the page's own show handling: its bars decide their leading buttons when they are shown.
    void schedule() {
        if (m_pending) return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before check(), so that a change raised while it runs can schedule another
            // one.
            m_pending = false;
            check();
        });
    }

    void watchRouter(AppRouter* router) {
        // The same router comes by on each check; returning here keeps locationChanged from being
        // connected twice.
        if (!router || router == m_router) return;
        if (m_router) disconnect(m_router, nullptr, this, nullptr);
        m_router = router;
        connect(router, &AppRouter::locationChanged, this, [this] { schedule(); });
    }

    void check() {
        QWidget* page = m_shell->page();
        // A hidden shell is left as it is; its next show event schedules a new check.
        if (!page || !m_shell->isVisible()) return;
        AppRouter* router = AppRouter::of(m_shell);
        watchRouter(router);
        const QWidget* top = router ? router->currentPage() : nullptr;
        // The router's page may be the shell, a widget around it or one inside it. onTop also
        // implies a router, which canPop() on the next line relies on.
        const bool onTop = top && (top == m_shell || top->isAncestorOf(m_shell) || m_shell->isAncestorOf(top));
        const bool alone = onTop && !router->canPop();
        QWidget* back = nullptr;
        if (onTop) {
            // This works both ways: a back button hidden while the page was alone comes back once
            // the router can pop. The first one found lends the menu button its place.
            for (QWidget* child : page->findChildren<QWidget*>()) {
                if (!child->property(kBackButton).toBool()) continue;
                child->setVisible(!alone);
                if (!back) back = child;
            }
        }
        // Only the page is searched, so the menu button, a child of the shell, does not count as
        // an opener and cannot switch itself off.
        const bool needed = alone && !shownDrawerOpener(page);
        if (needed && !m_button) makeButton();
        if (!m_button) return;
        m_button->setVisible(needed);
        if (!needed) return;
        m_button->raise();
        // In the place of the page's own back arrow where it has one.
        if (back && back->parentWidget()) {
            m_button->setGeometry(QRect(back->parentWidget()->mapTo(m_shell, back->geometry().topLeft()),
                                        back->geometry().size()));
            return;
        }
        const QPoint origin = page->mapTo(m_shell, QPoint(0, 0));
        // For a page at x 0 and 400 px wide, x is 10 left to right and 400 - 10 - 40 = 350 right
        // to left.
        const int x = layoutDirection() == Qt::RightToLeft ? origin.x() + page->width() - kReachMargin - kReachSize
                                                            : origin.x() + kReachMargin;
        m_button->setGeometry(x, origin.y() + kReachMargin, kReachSize, kReachSize);
    }

    Qt::LayoutDirection layoutDirection() const { return m_shell->layoutDirection(); }

    void makeButton() {
        m_button = new QToolButton(m_shell);
        m_button->setObjectName(QStringLiteral("ShellDrawerReach"));
        m_button->setAutoRaise(true);
        m_button->setCursor(Qt::PointingHandCursor);
        m_button->setIcon(kitIcon(KitIcon::menu, Qt::white));
        m_button->setIconSize(QSize(22, 22));
        m_button->setStyleSheet(QStringLiteral("QToolButton { background: #0088FE; border: none; border-radius: 20px; }"
                                               "QToolButton:hover { background: #0070D1; }"));
        nameIconButton(m_button, QStringLiteral("Menu"), QStringLiteral("القائمة"));
        markDrawerOpener(m_button);
        connect(m_button, &QToolButton::clicked, this, [this] {
            if (QWidget* page = m_shell->page()) ShellDrawer::open(page);
        });
    }

    HomeShell* m_shell;
    QPointer<AppRouter> m_router;
    QPointer<QToolButton> m_button;
    bool m_pending = false;
};

}  // namespace

void markDrawerOpener(QWidget* button, bool opens) { button->setProperty(kOpensDrawer, opens); }

void markBackButton(QWidget* button) {
    button->setProperty(kBackButton, true);
    // Hidden, it keeps its room: the shell's menu comes in its place and the bar's title stays where it was.
    QSizePolicy policy = button->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    button->setSizePolicy(policy);
}

bool opensDrawer(const QWidget* button) { return button && button->property(kOpensDrawer).toBool(); }

QWidget* shownDrawerOpener(const QWidget* widget) {
    if (!widget) return nullptr;
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        // Asked relative to the window, a button counts even while the window itself is not shown,
        // but not below a hidden parent.
        if (opensDrawer(child) && child->isVisibleTo(widget->window()) && child->isEnabled()) return child;
    }
    return nullptr;
}

void keepDrawerInReach(HomeShell* shell) {
    // Every signed-in page is in a shell: the buttons on them are read by what they show from here on.
    nameButtonsByWhatTheyShow();
    // The shell owns the watcher. Call this once per shell: a second watcher could add a second
    // menu button.
    new DrawerReach(shell);
}
