#pragma once

#include "features/distribution/data/franchise_agent_node.h"
#include "features/distribution/data/issued_credentials.h"
#include "features/distribution/data/supervisor_matrix.h"

#include <QString>

#include <memory>
#include <optional>

// The franchise downline, the supervisor's matrix and the one-time credentials of a hire. Records are shared
// read-only between the states that hold them, so a publish never copies a tree; the credentials of one hire
// are one record, so screens tell a new hire from a republished state by the pointer.
struct FranchiseState {
    bool isLoading = false;
    bool isSubmitting = false;
    std::shared_ptr<const SupervisorMatrix> matrix;
    std::shared_ptr<const FranchiseAgentNode> tree;
    std::shared_ptr<const IssuedCredentials> newCredentials;
    std::optional<QString> error;
    std::optional<QString> successMessage;

    struct Changes {
        std::optional<bool> isLoading;
        std::optional<bool> isSubmitting;
        std::shared_ptr<const SupervisorMatrix> matrix;
        std::shared_ptr<const FranchiseAgentNode> tree;
        std::shared_ptr<const IssuedCredentials> newCredentials;
        std::optional<QString> error;
        std::optional<QString> successMessage;
        // Drops both texts, winning over texts given beside it.
        bool clearMessages = false;
        // Drops the credentials, winning over credentials given beside it.
        bool clearCredentials = false;
    };

    FranchiseState copyWith(Changes changes) const;
};
