#pragma once

#include "core/theme/color_scheme.h"
#include "shell/home/quick_action_tiles.h"

#include <QPointer>
#include <QPushButton>
#include <QWidget>

#include <vector>

class AppRouter;
class QLabel;

// One tile of the panel: the action's colour at 10 % with a 30 % outline, its icon and label.
class QuickActionTileButton : public QPushButton {
    Q_OBJECT
public:
    QuickActionTileButton(const QuickActionTile& tile, QWidget* parent = nullptr);
    const QuickActionTile& tile() const { return m_tile; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QuickActionTile m_tile;
};

// The "Command Center" sheet of the quick actions: the role's tiles in a grid of 4 columns on a window wider
// than 600 px, else 2. Every tile closes the sheet first, then acts.
class CommandCenterPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 640;

    CommandCenterPanel(QString role, ColorScheme colors, bool arabic, AppRouter* router, QWidget* parent = nullptr);

    const std::vector<QuickActionTileButton*>& tiles() const { return m_tiles; }
    int columns() const;
    QString headingText() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void run(const QuickActionTile& tile);
    void layoutTiles();
    QRect cardRect() const;
    int referenceWidth() const;

    QString m_role;
    ColorScheme m_colors;
    bool m_arabic;
    QPointer<AppRouter> m_router;
    QLabel* m_heading = nullptr;
    QLabel* m_bolt = nullptr;
    std::vector<QuickActionTileButton*> m_tiles;
};

// The floating "Quick Actions" button of the signed-in pages; a press opens the panel of the role in force.
class QuickActionsButton : public QPushButton {
    Q_OBJECT
public:
    explicit QuickActionsButton(QWidget* parent = nullptr);

    // Below this window width the button is its round icon alone (named and tipped "Quick Actions" still), so
    // that on a narrow window it covers as little of the page under it as a plain floating button does.
    static constexpr int kCompactBelow = 800;

    // The sheet of the latest press, while it is open.
    CommandCenterPanel* openPanel() const { return m_panel; }
    bool isCompact() const { return m_compact; }

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void openCommandCenter();
    void watchWindow();
    void fitToWindow();
    void showLabel();

    QPointer<CommandCenterPanel> m_panel;
    QPointer<QWidget> m_window;
    bool m_compact = false;
};
