#pragma once

#include <QString>

// A value from a record, a route or the user, made safe to stand as one segment of a request path: every
// byte outside the unreserved characters (letters, digits, "-", ".", "_", "~") is percent-encoded, so "/",
// "?", "#" and ".." cannot change the path. "." and ".." themselves are encoded whole.
QString encodePathSegment(const QString& value);

// The same for a segment of a request path, where an empty value would make a different request
// ("toggle-clinic//" instead of one clinic's): an empty value throws ApiFailure (validation) with a text the
// screen shows, so the action is refused before anything is sent.
QString requestPathSegment(const QString& value);
