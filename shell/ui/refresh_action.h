#pragma once

#include <QCoro/QCoroTask>

#include <functional>
#include <type_traits>
#include <utility>

class QToolButton;
class QWidget;

// What stands in for pull-to-refresh on the desktop: F5 anywhere in the page, and a refresh button to put in
// its app bar. Both run onRefresh.
//   bar->addAction(addRefreshAffordance(this, [this] { return m_controller->load(); }));
// When onRefresh returns the load's task, the button turns until the load ends (property "refreshing" is true
// meanwhile), so the user sees that the refresh runs; a second press starts another load and the button turns
// until the last one has ended.
QToolButton* addTaskRefreshAffordance(QWidget* page, std::function<QCoro::Task<void>()> onRefresh);
QToolButton* addPlainRefreshAffordance(QWidget* page, std::function<void()> onRefresh);

template <class OnRefresh>
QToolButton* addRefreshAffordance(QWidget* page, OnRefresh onRefresh) {
    if constexpr (std::is_same_v<std::invoke_result_t<OnRefresh&>, QCoro::Task<void>>) {
        return addTaskRefreshAffordance(page, std::function<QCoro::Task<void>()>(std::move(onRefresh)));
    } else {
        return addPlainRefreshAffordance(page, std::function<void()>(std::move(onRefresh)));
    }
}

// True while a refresh started from this button (or its F5) is still loading.
bool isRefreshRunning(const QToolButton* button);
