#pragma once

#include <functional>

class QToolButton;
class QWidget;

// What stands in for pull-to-refresh on the desktop: F5 anywhere in the page, and a refresh button to put in
// its app bar. Both run onRefresh.
//   bar->addAction(addRefreshAffordance(this, [this] { reload(); }));
QToolButton* addRefreshAffordance(QWidget* page, std::function<void()> onRefresh);
