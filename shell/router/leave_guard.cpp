#include "shell/router/leave_guard.h"

#include <QWidget>

LeaveGuard::LeaveGuard(QWidget* page, std::function<bool()> mayLeave, Holds holds)
    : QObject(page), m_mayLeave(std::move(mayLeave)), m_holds(holds) {
    setObjectName(QStringLiteral("LeaveGuard"));
}

bool LeaveGuard::pageMayLeave(const QWidget* page) {
    if (!page) return true;
    // A form may sit inside a frame or a tab of the page, so look through the whole page.
    const auto guards = page->findChildren<LeaveGuard*>();
    for (const LeaveGuard* guard : guards) {
        if (!guard->mayLeave()) return false;
    }
    return true;
}

bool LeaveGuard::pageMayEndSession(const QWidget* page) {
    if (!page) return true;
    const auto guards = page->findChildren<LeaveGuard*>();
    for (const LeaveGuard* guard : guards) {
        if (guard->holds() == oneTimeCredentials && !guard->mayLeave()) return false;
    }
    return true;
}
