#pragma once

#include <QPointer>
#include <QWidget>

// A layer over the whole of the app's window (the base of sheets, dialogs and the drawer): it follows the
// window's size and stays above the page. Where a host program embeds the content as a native child window,
// the layer covers that child, the part of the window the user sees.
//
// Every overlay is known from the moment it is made until it ends, so that whatever ends a session can end all
// of them at once (closeSessionOverlays); each one also ends when the widget it was opened for goes.
class WindowOverlay : public QWidget {
    Q_OBJECT
public:
    // Lays itself over the window that holds anchor.
    explicit WindowOverlay(QWidget* anchor);
    ~WindowOverlay() override;

    // Ends it at once, without animation and with no result, as a dismissal does. It is off from this moment,
    // so nothing pressed before its deferred delete gets through.
    void end();
    bool hasEnded() const { return m_ended; }
    // The overlays made and not yet ended, in any window, oldest first.
    static QList<WindowOverlay*> openOverlays();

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
    // How it goes away when ended: hidden and deleted later unless a kind has its own close (a dialog or sheet
    // reports its end to whoever awaits it).
    virtual void closeAtOnce();

private:
    QPointer<QWidget> m_anchor;
    bool m_ended = false;
};
