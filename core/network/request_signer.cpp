/*
 * Computes the keyed signature of a request and supplies the current time as text.
 */
#include "core/network/request_signer.h"

#include <QDateTime>
#include <QMessageAuthenticationCode>

QByteArray signRequest(const QByteArray& timestamp, const QByteArray& payload, const QByteArray& secret) {
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, secret);
    mac.addData(timestamp);
    // The explicit length keeps the literal's terminating NUL out of the digest.
    mac.addData(".", 1);
    mac.addData(payload);
    return mac.result().toHex();
}

QByteArray requestTimestamp() { return QByteArray::number(QDateTime::currentMSecsSinceEpoch()); }
