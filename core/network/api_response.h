#pragma once

#include <QString>

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>

// Whether a reply body is an envelope whose "status" is the text "success": the lenient check for replies that
// are read field by field; it never throws.
inline bool isSuccessEnvelope(const nlohmann::ordered_json& body) {
    if (!body.is_object()) return false;
    const auto it = body.find("status");
    return it != body.end() && it->is_string() && it->get_ref<const std::string&>() == "success";
}

// The server's reply envelope {"status", "message", "data"}; callers take the status "success" as the only
// success.
template <class T>
struct ApiResponse {
    QString status;
    QString message;
    std::optional<T> data;

    // "status" and "message" must be texts: a missing or non-text one throws nlohmann::json::type_error (which
    // mapApiFailure reports as unknown). "data", present or not (null when absent), goes to the conversion.
    static ApiResponse fromJson(const nlohmann::ordered_json& json,
                                const std::function<std::optional<T>(const nlohmann::ordered_json&)>& convertData) {
        static const nlohmann::ordered_json absent;
        if (!json.is_object()) throw nlohmann::json::type_error::create(302, "reply envelope is not an object", &json);
        ApiResponse response;
        response.status = textAt(json, "status");
        response.message = textAt(json, "message");
        const auto it = json.find("data");
        response.data = convertData(it == json.end() ? absent : *it);
        return response;
    }

    bool isSuccess() const { return status == QStringLiteral("success"); }

    // "ApiResponse<T>(status: s, message: m, data: d)", the data written by the given function ("null" when
    // absent).
    QString toString(const QString& typeName, const std::function<QString(const T&)>& dataText) const {
        return QStringLiteral("ApiResponse<") + typeName + QStringLiteral(">(status: ") + status +
               QStringLiteral(", message: ") + message + QStringLiteral(", data: ") +
               (data ? dataText(*data) : QStringLiteral("null")) + QLatin1Char(')');
    }

    friend bool operator==(const ApiResponse& a, const ApiResponse& b) {
        return a.status == b.status && a.message == b.message && a.data == b.data;
    }

  private:
    static QString textAt(const nlohmann::ordered_json& json, const char* key) {
        const auto it = json.find(key);
        if (it == json.end() || !it->is_string())
            throw nlohmann::json::type_error::create(302, std::string("\"") + key + "\" is not a text", &json);
        return QString::fromStdString(it->template get<std::string>());
    }
};
