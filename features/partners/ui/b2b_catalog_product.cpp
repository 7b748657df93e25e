/*
 * Reads one catalog entry into ready display texts, or gives nothing when it has no usable id.
 */
#include "features/partners/ui/b2b_catalog_product.h"

#include "core/models/json_io.h"

std::optional<B2bCatalogProduct> B2bCatalogProduct::fromJson(const nlohmann::ordered_json& json) {
    if (!json.is_object()) return std::nullopt;
    const auto id = json.find("id");
    // An id sent as "5" or 5.0 is refused too, since neither is a JSON integer.
    if (id == json.end() || !id->is_number_integer()) return std::nullopt;
    B2bCatalogProduct product;
    product.id = id->get<qint64>();
    product.title = jsonio::text(json, "name") + QLatin1Char(' ') + jsonio::text(json, "strength");
    product.details = jsonio::text(json, "supplier_name") + QStringLiteral(" | ") + jsonio::text(json, "form");
    product.price = QStringLiteral("$") + jsonio::text(json, "price", QStringLiteral("0.00"));
    const auto promoted = json.find("is_promoted");
    // The type is tested first because get<bool> throws on anything but a boolean.
    product.isPromoted = promoted != json.end() && promoted->is_boolean() && promoted->get<bool>();
    return product;
}
