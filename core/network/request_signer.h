#pragma once

#include <QByteArray>
#include <QString>

// HMAC-SHA256 over the UTF-8 bytes of timestamp + "." + payload, keyed by the signing secret; 64 lower-case
// hexadecimal digits.
QByteArray signRequest(const QByteArray& timestamp, const QByteArray& payload, const QByteArray& secret);

// The current time in whole milliseconds since the Unix epoch, as decimal digits.
QByteArray requestTimestamp();
