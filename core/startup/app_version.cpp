/*
 * Holds the version text in one process-wide string, usable before anything sets it.
 */
#include "core/startup/app_version.h"

namespace {
QString& current() {
    static QString text = QStringLiteral("1.1.2+");
    return text;
}
}  // namespace

QString appVersionText() { return current(); }

void setAppVersionText(QString text) { current() = std::move(text); }

QString appVersionFromProductVersion(const QString& productVersion) {
    // "1.1.2+2" is split into "1.1.2" and "2" and joined again unchanged; an empty version gives
    // just "+".
    const qsizetype plus = productVersion.indexOf(QLatin1Char('+'));
    if (plus < 0) return productVersion + QLatin1Char('+');
    return productVersion.left(plus) + QLatin1Char('+') + productVersion.mid(plus + 1);
}
