/*
 * Checks a server certificate against a pinned digest by hashing its DER bytes; certificateDigest
 * writes the base64 form that verifyServerCertificate reads back.
 */
#include "platform/services/certificate_pin.h"

#include <QCryptographicHash>

QString certificateDigest(const QSslCertificate& certificate) {
    return QString::fromLatin1(QCryptographicHash::hash(certificate.toDer(), QCryptographicHash::Sha256).toBase64());
}

bool verifyServerCertificate(const QSslCertificate& certificate, const QString&, int, const QString& pinnedDigest) {
    const QString pin = pinnedDigest.trimmed();
    if (pin.isEmpty() || certificate.isNull()) return false;
    // Both sides as bytes, so a pin written with or without padding compares alike.
    const QByteArray pinned = QByteArray::fromBase64(pin.toLatin1());
    const QByteArray actual = QCryptographicHash::hash(certificate.toDer(), QCryptographicHash::Sha256);
    // A SHA-256 digest has 32 bytes, so a pin that decodes to any other length is refused.
    return pinned.size() == actual.size() && pinned == actual;
}
