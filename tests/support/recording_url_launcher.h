#pragma once

#include "core/platform/url_launcher.h"

#include <QList>
#include <QUrl>

// A launcher that opens nothing and keeps every link it was handed, in order.
class RecordingUrlLauncher : public UrlLauncher {
  public:
    QCoro::Task<bool> launchExternal(QUrl url) override {
        opened.push_back(url);
        co_return true;
    }
    QList<QUrl> opened;
};
