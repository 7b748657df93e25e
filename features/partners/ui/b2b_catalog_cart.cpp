/*
 * Keeps the order as a plain list of pairs searched from the front, which preserves the order of
 * entry at the cost of a linear lookup.
 */
#include "features/partners/ui/b2b_catalog_cart.h"

#include <algorithm>

// Answers 0 for an absent product, so callers need no separate check.
int B2bCatalogCart::quantity(qint64 productId) const {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [productId](const auto& e) { return e.first == productId; });
    return it == m_entries.end() ? 0 : it->second;
}

void B2bCatalogCart::increment(qint64 productId) {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [productId](const auto& e) { return e.first == productId; });
    if (it == m_entries.end()) {
        m_entries.emplace_back(productId, 1);
    } else {
        ++it->second;
    }
}

void B2bCatalogCart::decrement(qint64 productId) {
    const auto it = std::find_if(m_entries.begin(), m_entries.end(), [productId](const auto& e) { return e.first == productId; });
    if (it == m_entries.end()) return;
    // Erasing at 0 keeps isEmpty and size true to what will be ordered.
    if (--it->second <= 0) m_entries.erase(it);
}

// Starts as an explicit array, so an empty cart gives [] and not null.
nlohmann::ordered_json B2bCatalogCart::items() const {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const auto& [id, quantity] : m_entries) list.push_back({{"medication_id", id}, {"quantity", quantity}});
    return list;
}
