#pragma once

#include <QtGlobal>

#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

// The order being put together on the catalog page: product id to quantity (at least 1), in the order in which
// products first entered it. A product stepped down to 0 leaves it; stepping it up again puts it at the end.
class B2bCatalogCart {
public:
    int quantity(qint64 productId) const;
    void increment(qint64 productId);
    // At 0 nothing changes.
    void decrement(qint64 productId);
    void clear() { m_entries.clear(); }

    bool isEmpty() const { return m_entries.empty(); }
    // Distinct products, not units.
    int size() const { return static_cast<int>(m_entries.size()); }
    const std::vector<std::pair<qint64, int>>& entries() const { return m_entries; }
    // [{"medication_id", "quantity"}, ...] in cart order.
    nlohmann::ordered_json items() const;

private:
    std::vector<std::pair<qint64, int>> m_entries;
};
