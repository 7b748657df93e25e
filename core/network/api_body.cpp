/*
 * Collects the parts of multipart forms, encodes JSON and text bodies to bytes, looks up reply
 * headers, and spells JSON values as plain text. Form values and query items share apiValueText
 * for that spelling, so a number or flag reads the same in both; null is the exception.
 */
#include "core/network/api_body.h"

#include <QFile>
#include <QMimeDatabase>

MultipartBody& MultipartBody::addField(QString name, QString value) {
    m_fields.push_back({std::move(name), std::move(value)});
    return *this;
}

MultipartBody& MultipartBody::addValue(QString name, const nlohmann::ordered_json& value) {
    // Null is caught here because apiValueText would send the word "null" as the field's value.
    return addField(std::move(name), value.is_null() ? QString() : apiValueText(value));
}

MultipartBody& MultipartBody::addFile(QString fieldName, QString fileName, QByteArray bytes, QString contentType) {
    m_files.push_back({std::move(fieldName), std::move(fileName), std::move(contentType), std::move(bytes)});
    return *this;
}

bool MultipartBody::addFileFromPath(QString fieldName, const QString& path, QString contentType) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    // The later of the two separators wins: "C:\a/b.jpg" gives 4 and the name "b.jpg". Without a
    // separator both searches give -1, so the whole path is the name.
    const qsizetype cut = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    QString fileName = path.mid(cut + 1);
    if (contentType.isEmpty()) contentType = QMimeDatabase().mimeTypeForFile(path).name();
    addFile(std::move(fieldName), std::move(fileName), file.readAll(), std::move(contentType));
    return true;
}

QByteArray ApiBody::encoded() const {
    switch (kind()) {
        case Kind::Json:
            return QByteArray::fromStdString(json().dump());
        case Kind::Text:
            return text().toUtf8();
        case Kind::None:
        case Kind::Multipart:
            break;
    }
    return {};
}

QByteArray ApiReply::header(const QByteArray& name) const {
    for (const auto& [key, value] : headers) {
        // Header names are compared without regard to case; of repeated headers the first one is
        // returned.
        if (key.compare(name, Qt::CaseInsensitive) == 0) return value;
    }
    return {};
}

QString apiValueText(const nlohmann::ordered_json& value) {
    // Strings are taken out directly because dump would wrap them in quotes and escape them.
    if (value.is_string()) return QString::fromStdString(value.get<std::string>());
    if (value.is_null()) return QStringLiteral("null");
    // Numbers and flags in JSON's own spelling: 12, 12.5, true.
    return QString::fromStdString(value.dump());
}

QUrlQuery apiQuery(const nlohmann::ordered_json& params) {
    QUrlQuery query;
    // Anything but an object, null included, gives an empty query.
    if (!params.is_object()) return query;
    for (const auto& [key, value] : params.items())
        query.addQueryItem(QString::fromStdString(key), apiValueText(value));
    return query;
}
