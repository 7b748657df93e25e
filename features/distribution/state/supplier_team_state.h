#pragma once

#include "features/distribution/data/issued_credentials.h"

#include <QString>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

// The supplier's own field representatives and the login of the last one hired. The credentials of one hire
// are one record, so a screen tells a new hire from a republished state by the pointer.
struct SupplierTeamState {
    bool isLoading = false;
    bool isSubmitting = false;
    // The representatives as the list reply gives them; never null.
    std::shared_ptr<const nlohmann::ordered_json> reps = emptyReps();
    std::shared_ptr<const IssuedCredentials> newCredentials;
    std::optional<QString> error;
    std::optional<QString> successMessage;

    struct Changes {
        std::optional<bool> isLoading;
        std::optional<bool> isSubmitting;
        std::shared_ptr<const nlohmann::ordered_json> reps;
        std::shared_ptr<const IssuedCredentials> newCredentials;
        std::optional<QString> error;
        std::optional<QString> successMessage;
        // Drops both texts, winning over texts given beside it.
        bool clearMessages = false;
        // Drops the credentials, winning over credentials given beside it.
        bool clearCredentials = false;
    };

    SupplierTeamState copyWith(Changes changes) const;
    bool hasReps() const { return !reps->empty(); }

    static std::shared_ptr<const nlohmann::ordered_json> emptyReps();
};
