#pragma once

#include <QCoro/QCoroTask>
#include <QFuture>

#include <functional>
#include <type_traits>
#include <utility>

class QToolButton;
class QWidget;

// What stands in for pull-to-refresh on the desktop: F5 anywhere in the page, the wheel pulled on past the top
// of the page's view, and a refresh button to put in its app bar. All three run onRefresh.
//   bar->addAction(addRefreshAffordance(this, [this] { return m_controller->load(); }));
// onRefresh returns the load's task, of whatever result: the button turns until the load ends (property
// "refreshing" is true meanwhile), so the user sees that the refresh runs; a second press starts another load and
// the button turns until the last one has ended. A refresh that cannot say when it ends does not compile.
QToolButton* addTaskRefreshAffordance(QWidget* page, std::function<QCoro::Task<void>()> onRefresh);
// The same for a button the page has styled itself (a white icon on its own bar).
void bindRefreshButton(QToolButton* button, QWidget* page, std::function<QCoro::Task<void>()> onRefresh);
// (Part of both above.) The wheel pulled on past the top of the page's view refreshes as the button does, turning it until the load
// ends. Past the top is where no view under the pointer would scroll further up.
void refreshOnWheelPull(QWidget* page, QToolButton* button);
// The same for a page whose pull is not its button's refresh (a pull with a progress of its own).
void refreshOnWheelPull(QWidget* page, std::function<void()> pull);
// Turns button until load ends: for a button that runs a refresh of its own.
void runRefresh(QToolButton* button, QCoro::Task<void> load);

// Any load's task as the task of a refresh: its result is the page's to show, the refresh only waits for it.
template <class T>
QCoro::Task<void> refreshLoad(QCoro::Task<T> load) {
    co_await std::move(load);
}

// A load that answers when it ends through a future (one that joins others waiting on a timer) as the task of a
// refresh.
QCoro::Task<void> refreshUntil(QFuture<void> ends);

template <class OnRefresh>
std::function<QCoro::Task<void>()> refreshCall(OnRefresh onRefresh) {
    using Result = std::invoke_result_t<OnRefresh&>;
    if constexpr (std::is_same_v<Result, QCoro::Task<void>>) {
        return std::function<QCoro::Task<void>()>(std::move(onRefresh));
    } else {
        return [onRefresh = std::move(onRefresh)]() mutable { return refreshLoad(onRefresh()); };
    }
}

template <class OnRefresh>
QToolButton* addRefreshAffordance(QWidget* page, OnRefresh onRefresh) {
    return addTaskRefreshAffordance(page, refreshCall(std::move(onRefresh)));
}

// True while a refresh started from this button (or its F5) is still loading.
bool isRefreshRunning(const QToolButton* button);
