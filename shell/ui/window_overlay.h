#pragma once

#include <QWidget>

// A layer over the whole of a top-level window (the base of sheets, the drawer and snack bars): it follows the
// window's size and stays above the page.
class WindowOverlay : public QWidget {
    Q_OBJECT
public:
    // Lays itself over the window that holds anchor.
    explicit WindowOverlay(QWidget* anchor);

    // The window an overlay for anchor covers.
    static QWidget* hostOf(QWidget* anchor);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
