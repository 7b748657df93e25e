#pragma once

#include <QString>

#include <nlohmann/json.hpp>

// The login of an account the server has just created. Held in memory only until its dialog has been shown
// and closed; never stored and never logged.
struct IssuedCredentials {
    QString name;
    QString role = QStringLiteral("Director/Surgeon");
    QString username;
    QString password;

    // From a reply's "data": the fields of its "credentials" object when it has one, each falling back to the
    // outer object, the name also to "doctor_name".
    static IssuedCredentials fromJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json toJson() const;

    bool operator==(const IssuedCredentials&) const = default;
};
