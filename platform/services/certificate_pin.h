#pragma once

#include <QByteArray>
#include <QSslCertificate>
#include <QString>

// Asked only for a server certificate that the system's validation rejected: accepts it when the SHA-256 of
// its DER bytes, in base64, equals the pinned digest. An empty pin accepts nothing.
bool verifyServerCertificate(const QSslCertificate& certificate, const QString& host, int port,
                             const QString& pinnedDigest);

// The base64 SHA-256 of a certificate's DER bytes, the form of the pinned digest.
QString certificateDigest(const QSslCertificate& certificate);
