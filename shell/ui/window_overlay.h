#pragma once

#include <QPointer>
#include <QWidget>

// A layer over the whole of the app's window (the base of sheets, the drawer and snack bars): it follows the
// window's size and stays above the page. Where a host program embeds the content as a native child window,
// the layer covers that child, the part of the window the user sees.
class WindowOverlay : public QWidget {
    Q_OBJECT
public:
    // Lays itself over the window that holds anchor.
    explicit WindowOverlay(QWidget* anchor);

    // The widget an overlay for anchor covers: the outermost native child window between anchor and its window;
    // for an anchor outside any (the window itself included), the window's embedded native content if it has
    // one; else the window.
    static QWidget* hostOf(QWidget* anchor);

    // The widget it was opened for (none once that one has gone): the page beneath it.
    QWidget* anchor() const { return m_anchor; }
    // The overlay that holds widget, or nullptr.
    static WindowOverlay* of(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_anchor;
};
