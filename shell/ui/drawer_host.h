#pragma once

#include "shell/ui/window_overlay.h"

class QVariantAnimation;

// The side drawer over a dimmed page: a 300 px panel that slides in from the start edge (the left in English,
// the right in Arabic), its outer corners rounded by 20. Esc, a click on the dimmed page or close() close it.
//   DrawerHost::open(this, new ShellDrawer);
class DrawerHost : public WindowOverlay {
    Q_OBJECT
public:
    static constexpr int kWidth = 300;

    static DrawerHost* open(QWidget* anchor, QWidget* drawer);
    // The drawer host that holds widget, or nullptr.
    static DrawerHost* of(const QWidget* widget);

    QWidget* drawer() const { return m_drawer; }
    // The panel's place in the window, once it has slid in.
    QRect panelRect() const;
    void close();

signals:
    void closed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    // Gone at once, without sliding out, unless it is sliding out already.
    void closeAtOnce() override;

private:
    DrawerHost(QWidget* anchor, QWidget* drawer);
    QRect currentPanelRect() const;
    void layoutPanel();

    QWidget* m_drawer;
    QVariantAnimation* m_slide;
    bool m_closing = false;
};
