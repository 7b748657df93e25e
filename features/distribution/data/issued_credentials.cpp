/*
 * Reads a new account's login from a reply that holds it nested or flat, and writes it back flat.
 */
#include "features/distribution/data/issued_credentials.h"

#include "core/models/json_io.h"

using Json = jsonio::Json;

IssuedCredentials IssuedCredentials::fromJson(const Json& outer) {
    const Json* inner = jsonio::member(outer, "credentials");
    // A "credentials" that is not an object is ignored, not refused; both lookups in read() then
    // go to the outer object.
    const Json& source = inner && inner->is_object() ? *inner : outer;
    const auto read = [&](std::string_view key) {
        // The fallback works key by key: a nested username can be paired with an outer password.
        std::optional<QString> value = jsonio::optText(source, key);
        return value ? value : jsonio::optText(outer, key);
    };
    IssuedCredentials c;
    std::optional<QString> name = read("name");
    if (!name) name = jsonio::optText(outer, "doctor_name");
    c.name = name.value_or(QString());
    c.role = read("role").value_or(c.role);
    c.username = read("username").value_or(QString());
    c.password = read("password").value_or(QString());
    return c;
}

Json IssuedCredentials::toJson() const {
    return Json{{"name", jsonio::toJson(name)},
                {"role", jsonio::toJson(role)},
                {"username", jsonio::toJson(username)},
                {"password", jsonio::toJson(password)}};
}
