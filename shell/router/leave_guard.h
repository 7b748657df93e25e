#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Holds a page on screen while leaving it would lose something only it can show (the one copy of a password
// that a running request is about to hand back). While mayLeave answers false, the router's go and pop, and so
// Back, the app bar's arrow and the shell's navigation, leave the stack as it is. It lives as the page's child:
//
//   new LeaveGuard(this, [this] { return !m_submitting; });
class LeaveGuard : public QObject {
    Q_OBJECT
public:
    LeaveGuard(QWidget* page, std::function<bool()> mayLeave);

    bool mayLeave() const { return !m_mayLeave || m_mayLeave(); }

    // The guard of the page itself or of any widget inside it: the first one that refuses answers false.
    static bool pageMayLeave(const QWidget* page);

private:
    std::function<bool()> m_mayLeave;
};
