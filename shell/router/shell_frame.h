#pragma once

#include <QString>

#include <functional>

class QWidget;

// Wraps a page of the shell route in the home shell's frame. The frame takes ownership of the page; location
// is the full location (path and query) the page was opened with. The frame is made as a child of parent, where
// it will be shown: the page then changes parent once only (each change of parent restyles the whole page).
using ShellFrameFactory = std::function<QWidget*(QWidget* page, const QString& location, QWidget* parent)>;

// The frame the router puts around every shell page. Until the home shell installs its own, a plain frame that
// only holds the page.
void installShellFrame(ShellFrameFactory factory);
ShellFrameFactory installedShellFrame();

// The plain frame: the page filling a borderless box (object name "ShellFrame").
QWidget* plainShellFrame(QWidget* page, const QString& location, QWidget* parent = nullptr);
