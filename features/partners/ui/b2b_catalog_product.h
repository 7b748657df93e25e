#pragma once

#include <QString>

#include <nlohmann/json.hpp>
#include <optional>

// A catalog entry as the page shows it. An entry without an integer "id" cannot go into an order and is not
// shown; only the JSON boolean true marks a product promoted.
struct B2bCatalogProduct {
    qint64 id = 0;
    QString title;
    QString details;
    // "$" and the price as the server sent it, "$0.00" without one.
    QString price;
    bool isPromoted = false;

    static std::optional<B2bCatalogProduct> fromJson(const nlohmann::ordered_json& json);
};
