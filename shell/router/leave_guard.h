#pragma once

#include <QObject>

#include <functional>

class QWidget;

// Holds a page on screen while leaving it would lose something only it can show. While mayLeave answers false,
// the router's go and pop, and so Back, the app bar's arrow and the shell's navigation, leave the stack as it is,
// also when the page lies beneath the top one. It lives as the page's child:
//
//   new LeaveGuard(this, [this] { return !m_saving; });                                  // the user's input
//   new LeaveGuard(this, [this] { return !m_submitting && !m_shown; }, LeaveGuard::oneTimeCredentials);
//
// Signing out ends the session from any page: it throws away a page that holds the user's input (its request
// runs on to its end and shows its outcome nowhere), but waits for a page holding one-time credentials, whose
// password is shown once: such a guard refuses until its dialog has been shown and closed.
class LeaveGuard : public QObject {
    Q_OBJECT
public:
    enum Holds { userInput, oneTimeCredentials };

    LeaveGuard(QWidget* page, std::function<bool()> mayLeave, Holds holds = userInput);

    bool mayLeave() const { return !m_mayLeave || m_mayLeave(); }
    Holds holds() const { return m_holds; }

    // The guard of the page itself or of any widget inside it: the first one that refuses answers false.
    static bool pageMayLeave(const QWidget* page);
    // False while a guard of the page holding one-time credentials refuses.
    static bool pageMayEndSession(const QWidget* page);

private:
    std::function<bool()> m_mayLeave;
    Holds m_holds;
};
