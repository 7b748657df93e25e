#pragma once

#include <QWidget>

// A layer over the whole of the app's window (the base of sheets, the drawer and snack bars): it follows the
// window's size and stays above the page. Where a host program embeds the content as a native child window,
// the layer covers that child, the part of the window the user sees.
class WindowOverlay : public QWidget {
    Q_OBJECT
public:
    // Lays itself over the window that holds anchor.
    explicit WindowOverlay(QWidget* anchor);

    // The widget an overlay for anchor covers: anchor's window, or the outermost native child window between
    // anchor and it.
    static QWidget* hostOf(QWidget* anchor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
