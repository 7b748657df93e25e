#pragma once

#include <QString>

// What a server writes is read in one place before it is logged, stored or shown: a server that quotes the
// request back ("token Bearer ... signature ... not accepted") must not put a secret of the app into a log line,
// an action's stored failure or a notice. cutServerText (api_failure.h) strikes and cuts; the logger strikes every
// line it writes.
namespace serverText {

// A secret the app holds (a token, the signing secret): struck from every server text from here on. Short values
// are not kept (they would strike ordinary words); the most recent few dozen are.
void noteSecret(const QString& secret);

// The text with every secret the app holds struck out: each noted secret and the access token in memory, any
// "Bearer" credential, any request signature (64 hexadecimal digits) and anything shaped as a JSON web token.
QString withoutSecrets(QString text);

// The mark that stands where a secret was.
inline const QString struck = QStringLiteral("<redacted>");

}  // namespace serverText
