#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// One part of a multipart/form-data body as a test or the development backend reads it back.
struct MultipartPart {
    QString name;
    QString fileName;  // empty for a text field
    QByteArray value;
};

// The parts of a multipart body, in order; none when the content type names no boundary.
std::vector<MultipartPart> multipartParts(const QByteArray& contentType, const QByteArray& body);
