#include "tests/support/ui/snack_bar_recorder.h"

#include "shell/ui/window_overlay.h"

#include <QChildEvent>
#include <QEvent>

SnackBarRecorder::SnackBarRecorder(QWidget* anchor) : m_host(WindowOverlay::hostOf(anchor)) {
    if (m_host) m_host->installEventFilter(this);
}

QStringList SnackBarRecorder::texts() const {
    QStringList out;
    for (const Shown& s : m_shown) out << s.text;
    return out;
}

bool SnackBarRecorder::eventFilter(QObject* watched, QEvent* event) {
    // Every new child of the host is watched from its birth; a bar counts once it is shown (a waiting bar is
    // hidden until its turn).
    if (watched == m_host && event->type() == QEvent::ChildAdded) {
        static_cast<QChildEvent*>(event)->child()->installEventFilter(this);
    } else if (event->type() == QEvent::Show) {
        if (auto* bar = qobject_cast<SnackBar*>(watched)) {
            if (!bar->isWaiting()) m_shown.push_back({bar->kind(), bar->text()});
        }
    }
    return QObject::eventFilter(watched, event);
}
