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
        if (watched == m_control) {
            if (type == QEvent::Show || type == QEvent::ParentChange) watchHost();
            if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize) later();
        } else if (watched == m_host) {
            if (type == QEvent::ChildAdded) {
                auto* child = static_cast<QChildEvent*>(event)->child();
                if (isMessageBar(child)) child->installEventFilter(this);
            }
            // The bar places itself on the host's resize; this runs after it.
            if (type == QEvent::ChildAdded || type == QEvent::Resize) later();
        } else if (isMessageBar(watched) && (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize)) {
            later();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    void watchHost() {
        QWidget* host = WindowOverlay::hostOf(m_control);
        if (host == m_host) return;
        if (m_host) m_host->removeEventFilter(this);
        m_host = host;
        if (!m_host) return;
        m_host->installEventFilter(this);
        for (QObject* child : m_host->children())
            if (isMessageBar(child)) child->installEventFilter(this);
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
        if (!m_host || !m_control->isVisible()) return;
        const QRect control(m_control->mapTo(m_host, QPoint(0, 0)), m_control->size());
        if (!m_host->rect().intersects(control)) return;
        for (QObject* child : m_host->children()) {
            auto* bar = qobject_cast<QWidget*>(child);
            if (!isMessageBar(bar) || !bar->isVisible() || !bar->geometry().intersects(control)) continue;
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
