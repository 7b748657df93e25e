#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrlQuery>

#include <nlohmann/json.hpp>
#include <utility>
#include <variant>
#include <vector>

// One text field of a multipart form.
struct MultipartField {
    QString name;
    QString value;
};

// One file part of a multipart form.
struct MultipartFile {
    QString fieldName;
    QString fileName;
    QString contentType;
    QByteArray bytes;
};

// A multipart/form-data body: text fields, then file parts, each in the order added.
class MultipartBody {
  public:
    MultipartBody& addField(QString name, QString value);
    // A value in its text form: texts as they are, integers in decimal, flags "true"/"false", null as "".
    MultipartBody& addValue(QString name, const nlohmann::ordered_json& value);
    MultipartBody& addFile(QString fieldName, QString fileName, QByteArray bytes,
                           QString contentType = QStringLiteral("application/octet-stream"));
    // Reads the file at a local path; its name is the part of the path after the last "/" or "\".
    // False (and nothing added) when the file cannot be read.
    bool addFileFromPath(QString fieldName, const QString& path, QString contentType = {});

    const std::vector<MultipartField>& fields() const { return m_fields; }
    const std::vector<MultipartFile>& files() const { return m_files; }

  private:
    std::vector<MultipartField> m_fields;
    std::vector<MultipartFile> m_files;
};

// The body of a request: absent, a JSON value (sent as its JSON text), a text (sent as it is), or a
// multipart form.
class ApiBody {
  public:
    enum class Kind { None, Json, Text, Multipart };

    ApiBody() = default;
    ApiBody(nlohmann::ordered_json json) : m_value(std::move(json)) {}  // NOLINT: implicit on purpose
    ApiBody(QString text) : m_value(std::move(text)) {}                 // NOLINT
    ApiBody(const char* text) : m_value(QString::fromUtf8(text)) {}     // NOLINT
    ApiBody(MultipartBody form) : m_value(std::move(form)) {}           // NOLINT

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isNone() const { return kind() == Kind::None; }
    bool isMultipart() const { return kind() == Kind::Multipart; }
    const nlohmann::ordered_json& json() const { return std::get<nlohmann::ordered_json>(m_value); }
    const QString& text() const { return std::get<QString>(m_value); }
    const MultipartBody& multipart() const { return std::get<MultipartBody>(m_value); }

    // The bytes a JSON or text body goes out as; empty for none and multipart.
    QByteArray encoded() const;

  private:
    std::variant<std::monostate, nlohmann::ordered_json, QString, MultipartBody> m_value;
};

// A reply with a status from 200 to 299 (or, inside a TransportError, the refused reply).
struct ApiReply {
    int statusCode = 0;
    // Decoded from JSON: an object, a list, a scalar, a text for a body that is not JSON, or null when the
    // reply had no body.
    nlohmann::ordered_json body;
    QList<std::pair<QByteArray, QByteArray>> headers;

    bool hasBody() const { return !body.is_null(); }
    QByteArray header(const QByteArray& name) const;
};

// Query parameters from a JSON object, in its key order; each value in its text form (see addValue).
QUrlQuery apiQuery(const nlohmann::ordered_json& params);

// The text form of a JSON value as it goes into a query or form field.
QString apiValueText(const nlohmann::ordered_json& value);
