/*
 * Splits a multipart body at its boundary lines and reads the name, file name and value of each
 * part. A piece without a blank line after its headers is left out.
 */
#include "tests/support/multipart_parts.h"

#include <QRegularExpression>

std::vector<MultipartPart> multipartParts(const QByteArray& contentType, const QByteArray& body) {
    std::vector<MultipartPart> parts;
    static const QRegularExpression boundaryPattern(QStringLiteral("boundary=\"?([^\";]+)\"?"));
    const auto found = boundaryPattern.match(QString::fromLatin1(contentType));
    if (!found.hasMatch()) return parts;
    const QByteArray boundary = "--" + found.captured(1).toLatin1();
    qsizetype at = body.indexOf(boundary);
    while (at >= 0) {
        const qsizetype start = at + boundary.size();
        // Two dashes after the boundary mark the end of the body.
        if (body.mid(start, 2) == "--") break;
        const qsizetype next = body.indexOf(boundary, start);
        if (next < 0) break;
        const QByteArray part = body.mid(start, next - start);
        const qsizetype split = part.indexOf("\r\n\r\n");
        if (split >= 0) {
            const QString head = QString::fromUtf8(part.left(split));
            QByteArray value = part.mid(split + 4);
            // The line break before the next boundary belongs to the boundary, so just one is
            // removed: a value "a\r\n" arrives as "a\r\n\r\n" and keeps its own.
            if (value.endsWith("\r\n")) value.chop(2);
            // Takes the first match, which could also lie within filename=, so the name has to
            // come before the file name.
            static const QRegularExpression name(QStringLiteral("name=\"([^\"]*)\""));
            static const QRegularExpression file(QStringLiteral("filename=\"([^\"]*)\""));
            parts.push_back({name.match(head).captured(1), file.match(head).captured(1), value});
        }
        at = next;
    }
    return parts;
}
