#pragma once

#include "shell/ui/snack_bar.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <vector>

// Every snack bar that comes on screen over a window's content, in the order they come, with their kind: what a
// user reads, whatever the bars' clock has done meanwhile.
//   SnackBarRecorder shown(window);
//   ... the road ...
//   EXPECT_EQ(shown.texts(), QStringList({"Sample request queued!", "No internet connection."}));
class SnackBarRecorder : public QObject {
public:
    struct Shown {
        SnackBar::Kind kind;
        QString text;
        bool operator==(const Shown&) const = default;
    };

    // Watches the widget the window's overlays go on (WindowOverlay::hostOf(anchor)).
    explicit SnackBarRecorder(QWidget* anchor);

    const std::vector<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_host;
    std::vector<Shown> m_shown;
};

// The newest bar asked for in the window of anchor (the last one waiting, else the one on screen), or none: what
// a case that shows one message after another means by "the message".
inline SnackBar* latestSnackBar(QWidget* anchor) {
    const QList<SnackBar*> waiting = SnackBar::waiting(anchor);
    return waiting.isEmpty() ? SnackBar::current(anchor) : waiting.back();
}
