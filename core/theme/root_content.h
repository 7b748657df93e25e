#pragma once

#include <functional>

class QWidget;

// What RootApp shows under its theme and language: the shell installs its router view here (the router lives
// above core, so core only holds the slot).
using RootContentFactory = std::function<QWidget*(QWidget* parent)>;

void installRootContent(RootContentFactory factory);
// The installed content, or nullptr when nothing is installed.
QWidget* createRootContent(QWidget* parent);
