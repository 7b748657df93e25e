#pragma once

#include "core/offline/server_reachability.h"

#include <QString>
#include <QUrl>

#include <chrono>

// Asks the server at origin whether it is there: one HEAD request of its root through the proxy settings the
// application's requests use. Any reply counts, whatever its status or certificate; only a connection that
// cannot be made (refused, no route, no name, no reply within the limit) counts as unreachable.
ServerReachability::Probe serverProbe(QUrl origin, std::chrono::milliseconds limit = std::chrono::seconds(4));

// Whether host names this machine, so that no network is needed to reach it.
bool isLoopbackHost(const QString& host);
