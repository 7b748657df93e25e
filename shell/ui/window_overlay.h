#pragma once

#include <QPainterPath>
#include <QPixmap>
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
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    // How it goes away when ended: hidden and deleted later unless a kind has its own close (a dialog or sheet
    // reports its end to whoever awaits it).
    virtual void closeAtOnce();

    // A slide in or out begins. Until endSlide() what lies beneath is painted from one picture of it and the
    // overlay counts as opaque, so the page beneath is not painted again on every frame. The picture is taken
    // once the event that began the slide is done, before its first frame is painted (a drawer row closes the
    // drawer and then opens its page: the picture shows that page).
    // A resize, a change of language or direction, or a widget in the picture that goes puts it back on the live
    // page for the rest of the slide; while another overlay beneath slides too, both paint live until that one
    // ends.
    void beginSlide();
    // At rest again: the live page beneath, which updates as its data arrives.
    void endSlide();
    // What lies beneath, dimmed by black of the given alpha: the picture during a slide, else only the dim.
    void paintBeneath(QPainter& painter, int dimAlpha);
    // A panel's shape (relative to its top left) filled with fill inside a soft shadow, at topLeft. The shadow
    // and the fill come from an image made once for the shape (kept for the next overlay of the same size), not
    // stroked again on every frame.
    void paintPanel(QPainter& painter, const QPainterPath& shape, QPointF topLeft, const QColor& fill);

private:
    void takePictureBeneath();
    void dropPictureBeneath();
    // Each overlay above this one on its host, nearest first.
    QList<WindowOverlay*> overlaysAbove() const;

    QPointer<QWidget> m_anchor;
    bool m_ended = false;
    bool m_sliding = false;
    QPixmap m_beneath;
    // The widgets in the picture, only compared with (one being removed is half destroyed).
    QList<const QObject*> m_pictured;
};
