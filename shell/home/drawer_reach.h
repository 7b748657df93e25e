#pragma once

class HomeShell;
class QWidget;

// The drawer (and with it Sign Out and the language switch) is in reach on every page of the shell that is alone
// on the stack, as every page the navigation bar or the drawer opens is: its bar's menu button, or a back bar's
// leading button that opens the drawer there. A page whose bar offers neither gets the frame's own menu button at
// the start of its top edge; a page cannot be opened from a bar without a way to the drawer.

// Marks a button that opens the drawer (the drawer's menu buttons, a bar's leading button while it leads there).
void markDrawerOpener(QWidget* button, bool opens = true);
bool opensDrawer(const QWidget* button);
// Marks a page's own back button (one not on a PrimaryAppBar, which sees to its own): hidden while the page is alone
// on the stack, where it would lead nowhere and the drawer's button takes its place.
void markBackButton(QWidget* button);
// A shown button inside widget that opens the drawer.
QWidget* shownDrawerOpener(const QWidget* widget);

// Keeps the shell's page in reach of the drawer, checked whenever the shell is shown or the stack changes.
void keepDrawerInReach(HomeShell* shell);
