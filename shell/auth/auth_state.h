#pragma once

#include "core/models/app_user.h"
#include "shell/auth/user_role.h"

#include <QString>

#include <optional>

// The signed-in session as every screen sees it. Immutable: AuthController replaces it whole.
struct AuthState {
    bool isLoading = true;
    bool isAuthenticated = false;
    std::optional<AppUser> user;
    // Upper case; "Unknown" when signed out.
    QString role = UserRole::unknown;
    std::optional<QString> error;

    // The signed-out state: not loading, no user, role "Unknown", no error.
    static AuthState signedOut();

    // A value not given keeps its current one. A user or role given as none keeps the old one, so a copy can
    // never drop the user. With clearError the copy has no error, whatever error was given.
    AuthState copyWith(std::optional<bool> isLoading = std::nullopt, std::optional<bool> isAuthenticated = std::nullopt,
                       std::optional<AppUser> user = std::nullopt, std::optional<QString> role = std::nullopt,
                       std::optional<QString> error = std::nullopt, bool clearError = false) const;
};
