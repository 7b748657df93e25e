#include "shell/ui/message_clearance.h"

#include "shell/ui/window_overlay.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace {

constexpr int kGap = 8;

bool isMessageBar(const QObject* object) { return object && object->inherits("SnackBar"); }

class MessageClearance : public QObject {
  public:
    explicit MessageClearance(QWidget* control) : QObject(control), m_control(control) {
        control->installEventFilter(this);
        watchHost();
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::ParentChange && type != QEvent::ChildAdded && type != QEvent::Show &&
            type != QEvent::Move && type != QEvent::Resize)
            return false;
        if (isMessageBar(watched)) {
            if (type != QEvent::ParentChange && type != QEvent::ChildAdded) later();
            return false;
        }
        // The control (a new parent, a show or a move may put it under another host or elsewhere in it) and its
        // host (a child added may be a bar; the bar places itself on the host's resize, the clearing runs after it).
        if (watched != m_control && watched != m_host) return false;
        if (type == QEvent::ParentChange || type == QEvent::Show) watchHost();
        later();
        return false;
    }

  private:
    // Watches the host the control's bars go to. Filters are only ever added: the same filter serves the control
    // and the host, and taking it off a former host would take it off the control itself, once its own window (a
    // button watched before it is put into a page), so that the control's show and moves were no longer seen.
    void watchHost() {
        // A control not yet put into a window is its own window: it has no host before it is placed.
        QWidget* host = m_control->isWindow() ? nullptr : WindowOverlay::hostOf(m_control);
        if (host == m_host) return;
        m_host = host;
        if (m_host) m_host->installEventFilter(this);
    }

    void later() {
        if (m_pending) return;
        m_pending = true;
        QTimer::singleShot(0, this, [this] {
            m_pending = false;
            clear();
        });
    }

    void clear() {
        // The host is looked up again: the content may have turned native since the control was placed.
        watchHost();
        if (!m_host || !m_control->isVisible()) return;
        const QRect control(m_host->mapFromGlobal(m_control->mapToGlobal(QPoint(0, 0))), m_control->size());
        if (!m_host->rect().intersects(control)) return;
        for (QObject* child : m_host->children()) {
            auto* bar = qobject_cast<QWidget*>(child);
            if (!isMessageBar(bar)) continue;
            // A bar is not yet one when its host is told of it (it is still being made): it is followed from
            // here, also while it waits for its turn in the queue, so that it is cleared when it shows.
            bar->installEventFilter(this);
            if (!bar->isVisible() || !bar->geometry().intersects(control)) continue;
            const int top = control.top() - kGap - bar->height();
            if (top >= 0) bar->move(bar->x(), top);
        }
    }

    QWidget* m_control;
    QPointer<QWidget> m_host;
    bool m_pending = false;
};

}  // namespace

void keepMessagesClearOf(QWidget* control) { new MessageClearance(control); }
