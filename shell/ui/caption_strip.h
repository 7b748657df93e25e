#pragma once

#include <QWidget>

class QLabel;
class QToolButton;

// The 32 px caption strip of the frameless window, drawn at the top of the sign-in, registration and wide home
// pages: a drag area (double-click maximises or restores), then minimise, maximise or restore, and close, all
// through the installed WindowControl. Dark (#001533) by default; setDark(false) for a light page, and
// setTransparent(true) to draw only the glyphs over the page's own background. The first strip shown takes the
// system's title bar away.
class CaptionStrip : public QWidget {
    Q_OBJECT
public:
    explicit CaptionStrip(QWidget* parent = nullptr);

    void setDark(bool dark);
    void setTransparent(bool transparent);
    void setTitle(const QString& title);
    // Re-reads whether the window is maximised, for the middle button's glyph and tooltip.
    void refreshState();
    // Whether a strip has taken the system's title bar away: from then on every page needs a strip.
    static bool hasTakenTitleBar();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void toggleMaximized();
    void restyle();

    bool m_dark = true;
    bool m_transparent = false;
    QLabel* m_title;
    QToolButton* m_minimize;
    QToolButton* m_maximize;
    QToolButton* m_close;
};
