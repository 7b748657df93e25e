#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

class AppRouter;
class LanguageSwitch;
class NetworkImage;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The side drawer of the signed-in app: who is signed in (the avatar opens the profile page), the role's menu,
// the language switch and "Sign Out". A page opens it with ShellDrawer::open(this) (its app bar's menu button).
class QToolButton;

class ShellDrawer : public QWidget {
    Q_OBJECT
public:
    explicit ShellDrawer(QWidget* parent = nullptr);

    // Opens a drawer over page's window that navigates with page's router.
    static ShellDrawer* open(QWidget* page);
    // A menu button for a page whose bar leads with back: it opens the drawer over page (object name
    // "DrawerButton").
    static QToolButton* menuButton(QWidget* page, const QColor& color);
    // The router the rows navigate with; the one of the drawer's own place when unset.
    void setRouter(AppRouter* router);
    AppRouter* router() const;

    QString displayName() const;
    QString roleChipText() const;
    // The menu's row buttons, in order (object names "DrawerRow").
    QList<QPushButton*> rows() const;
    QPushButton* signOutButton() const { return m_signOut; }
    QWidget* avatar() const { return m_avatar; }
    LanguageSwitch* languageSwitch() const { return m_language; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refresh();
    void rebuildMenu();
    // Closes the drawer, then runs the action.
    void closeThen(std::function<void()> action);
    void openProfile();

    QPointer<AppRouter> m_router;
    QWidget* m_avatar = nullptr;
    QLabel* m_personIcon = nullptr;
    NetworkImage* m_picture = nullptr;
    QLabel* m_name = nullptr;
    QLabel* m_roleChip = nullptr;
    QWidget* m_menu = nullptr;
    QVBoxLayout* m_menuLayout = nullptr;
    LanguageSwitch* m_language = nullptr;
    QPushButton* m_signOut = nullptr;
};
