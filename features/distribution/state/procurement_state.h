#pragma once

#include <QString>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

// The supplier's purchase orders and the texts of the last load or fulfilment. The data is shared read-only
// between states: thousands of orders are never copied by a publish.
struct ProcurementState {
    bool isLoading = false;
    bool isSubmitting = false;
    // The "data" object of the supplier's order dashboard; never null.
    std::shared_ptr<const nlohmann::ordered_json> data = emptyData();
    std::optional<QString> error;
    std::optional<QString> successMessage;

    struct Changes {
        std::optional<bool> isLoading;
        std::optional<bool> isSubmitting;
        std::shared_ptr<const nlohmann::ordered_json> data;
        std::optional<QString> error;
        std::optional<QString> successMessage;
        // Drops both texts, winning over texts given beside it.
        bool clearMessages = false;
    };

    ProcurementState copyWith(Changes changes) const;

    static std::shared_ptr<const nlohmann::ordered_json> emptyData();
};
