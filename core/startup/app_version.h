#pragma once

#include <QString>

// The application's version and build number joined by "+" ("1.1.2+2"), set once at start-up and sent in
// the "X-App-Version" header of every request. A process that never sets it sends the build's own version.
QString appVersionText();
void setAppVersionText(QString text);

// The version text from a host program's product version: version, "+", build number, split at the first
// "+". A missing part is empty, so "1.1.2" gives "1.1.2+".
QString appVersionFromProductVersion(const QString& productVersion);
