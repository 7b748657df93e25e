#pragma once

#include "features/supervision/data/field_visit_dossier.h"
#include "features/supervision/data/user_outreach_dossier.h"

#include <QString>

#include <optional>

// What the dossier screens show. Each slot remembers the id it was loaded for, so that a screen opened for one
// id never shows another id's dossier.
struct DossierState {
    bool isLoading = false;
    bool isSubmitting = false;
    std::optional<UserOutreachDossier> userDossier;
    std::optional<qint64> userDossierId;
    std::optional<FieldVisitDossier> visitDossier;
    std::optional<qint64> visitDossierId;
    std::optional<QString> errorMessage;
    std::optional<QString> successMessage;

    struct Changes {
        std::optional<bool> isLoading;
        std::optional<bool> isSubmitting;
        std::optional<UserOutreachDossier> userDossier;
        std::optional<qint64> userDossierId;
        std::optional<FieldVisitDossier> visitDossier;
        std::optional<qint64> visitDossierId;
        std::optional<QString> errorMessage;
        std::optional<QString> successMessage;
        // Drops both texts, also any given here.
        bool clearMessages = false;
    };
    // A value not given keeps the current one, so a slot can be replaced but never emptied.
    DossierState copyWith(Changes changes) const;

    // The slot's dossier when it was loaded for this id.
    const UserOutreachDossier* userDossierFor(qint64 userId) const;
    const FieldVisitDossier* visitDossierFor(qint64 visitId) const;

    bool operator==(const DossierState&) const = default;
};
