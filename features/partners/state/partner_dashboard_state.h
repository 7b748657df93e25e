#pragma once

#include <QString>

#include <memory>
#include <optional>

// What a partner dashboard screen shows: the figures of the last successful load, kept through later loads
// whether they succeed or fail.
template <class Record>
struct PartnerDashboardState {
    bool isLoading = false;
    std::shared_ptr<const Record> data;
    std::optional<QString> error;

    // Unset values keep the current ones; nothing drops the figures once they are there.
    struct Changes {
        std::shared_ptr<const Record> data;
        std::optional<QString> error;
        bool clearError = false;
    };

    PartnerDashboardState copyWith(bool loading, Changes changes = {}) const {
        PartnerDashboardState next = *this;
        next.isLoading = loading;
        if (changes.data) next.data = std::move(changes.data);
        if (changes.clearError) {
            next.error.reset();
        } else if (changes.error) {
            next.error = std::move(changes.error);
        }
        return next;
    }
};
