/*
 * Brings a widget on screen, lets its layout settle and writes it as a PNG, with an empty path as
 * the answer when the widget is null, the folder cannot be made or the save fails.
 */
#include "tests/support/ui/screenshot.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

QString screenshotDir() {
    const QString custom = qEnvironmentVariable("TRELLON_SCREENSHOT_DIR");
    return custom.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots") : custom;
}

QString saveScreenshot(QWidget* widget, const QString& name) {
    if (!widget) return {};
    if (!widget->isVisible()) widget->show();
    widget->ensurePolished();
    // Let layouts settle and pending paints run before grabbing.
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    const QString dir = screenshotDir();
    // mkpath also succeeds when the folder already exists, so later pictures join the earlier
    // ones.
    if (!QDir().mkpath(dir)) return {};
    const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
    const QPixmap picture = widget->grab();
    return picture.save(path, "PNG") ? path : QString();
}
