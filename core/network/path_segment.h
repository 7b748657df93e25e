#pragma once

#include <QString>
#include <QtGlobal>

// A value from a record, a route or the user, made safe to stand as one segment of a location: every byte
// outside the unreserved characters (letters, digits, "-", ".", "_", "~") is percent-encoded, so "/", "?" and
// "#" cannot change the path; "." and ".." are encoded whole. For the app's own routes, whose parameters the
// router decodes itself; a request path takes requestPathSegment below.
QString encodePathSegment(const QString& value);

// The form of id a record puts into a request path.
enum class PathIdForm {
    // Any text that is one segment: not empty or blank, and not beginning with ".": the URL parser and the
    // network stack take "." and ".." for "this" and "parent" folder (also when percent-encoded) and so would
    // send to another path, and they drop a two-character segment such as ".a" or ". " as well.
    text,
    // A record number: decimal digits, not zero.
    number,
};

// The same for a segment of a request path: a value that is not of its form is no id (an empty one would make
// a different request, "toggle-clinic//" instead of one clinic's, and ".." another path altogether). It throws
// ApiFailure (validation) with a text the screen shows, so the action is refused before anything is sent.
QString requestPathSegment(const QString& value, PathIdForm form = PathIdForm::text);
// A record number: a record that came without one reads 0, which is no id either, as is any number below 1.
QString requestPathSegment(qint64 id);
