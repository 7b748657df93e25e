#include "platform/plugins/url_launcher/desktop_url_launcher.h"

#include <QDesktopServices>

QCoro::Task<bool> DesktopUrlLauncher::launchExternal(QUrl url) {
    // Anything but web, telephone and mail links stays inside the application.
    if (!isLaunchableUrl(url)) co_return false;
    co_return QDesktopServices::openUrl(url);
}
