#pragma once

#include "platform/engine/kestrel_engine.h"

#include <QPointer>
#include <QWidget>

// The engine's view behind a registrar, as a widget; its top-level window is the host's window once the host
// has taken the view in.
QPointer<QWidget> viewWidgetOf(KestrelPluginRegistrarRef registrar);
