#pragma once

#include "core/platform/url_launcher.h"

// Hands links to the desktop's handler for their scheme.
class DesktopUrlLauncher : public UrlLauncher {
  public:
    QCoro::Task<bool> launchExternal(QUrl url) override;
};
