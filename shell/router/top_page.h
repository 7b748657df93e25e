#pragma once

class QWidget;

// Whether widget belongs to the page on top of its router's stack (sheets and dialogs over a page do not
// count as pages). A widget outside any router view counts as on top: nothing covers it.
//   if (isOnTopPage(this)) SnackBar::showError(this, text);
bool isOnTopPage(const QWidget* widget);
