#pragma once

#include <QString>

// A value from a record, a route or the user, made safe to stand as one segment of a request path: every
// byte outside the unreserved characters (letters, digits, "-", ".", "_", "~") is percent-encoded, so "/",
// "?", "#" and ".." cannot change the path. "." and ".." themselves are encoded whole.
QString encodePathSegment(const QString& value);
