#pragma once

#include <QCoro/QCoroTask>
#include <QUrl>

#include <memory>
#include <stdexcept>

// A failure of the platform's URL launcher (as opposed to a link that no application takes, which is false).
class UrlLaunchError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Hands links to the system's handler for their scheme, outside the application (browser, telephone, mail).
class UrlLauncher {
  public:
    virtual ~UrlLauncher() = default;

    // True when the link was handed to an application. Only the schemes that isLaunchableUrl accepts are
    // opened; any other link answers false without launching. Throws UrlLaunchError on a platform failure.
    virtual QCoro::Task<bool> launchExternal(QUrl url) = 0;

    // The process's installed implementation: the platform's plug-in in the application, a fake in tests.
    static std::shared_ptr<UrlLauncher> installed();
    static void install(std::shared_ptr<UrlLauncher> launcher);
};

// Only http, https, tel and mailto links leave the application (WhatsApp and map links are https).
bool isLaunchableUrl(const QUrl& url);
