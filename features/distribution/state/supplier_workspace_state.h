#pragma once

#include <QString>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

// The supplier's command centre figures and the B2B catalog, as the server sent them. The JSON is shared
// read-only between the states that hold it, so a publish never copies it.
struct SupplierWorkspaceState {
    bool isLoading = false;
    // The "data" object of the supplier dashboard; never null.
    std::shared_ptr<const nlohmann::ordered_json> data = emptyObject();
    // The "data" list of the catalog; never null.
    std::shared_ptr<const nlohmann::ordered_json> catalog = emptyList();
    std::optional<QString> error;

    struct Changes {
        std::optional<bool> isLoading;
        std::shared_ptr<const nlohmann::ordered_json> data;
        std::shared_ptr<const nlohmann::ordered_json> catalog;
        std::optional<QString> error;
        // Drops the error, winning over an error given beside it.
        bool clearError = false;
    };

    SupplierWorkspaceState copyWith(Changes changes) const;

    static std::shared_ptr<const nlohmann::ordered_json> emptyObject();
    static std::shared_ptr<const nlohmann::ordered_json> emptyList();
};
