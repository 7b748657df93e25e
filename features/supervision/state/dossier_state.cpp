/*
 * Derives new state records from old ones and hands out a dossier only under the id it was loaded
 * for. The original record is left untouched, so holders of it see no change.
 */
#include "features/supervision/state/dossier_state.h"

DossierState DossierState::copyWith(Changes c) const {
    DossierState next = *this;
    if (c.isLoading) next.isLoading = *c.isLoading;
    if (c.isSubmitting) next.isSubmitting = *c.isSubmitting;
    if (c.userDossier) next.userDossier = std::move(c.userDossier);
    if (c.userDossierId) next.userDossierId = c.userDossierId;
    if (c.visitDossier) next.visitDossier = std::move(c.visitDossier);
    if (c.visitDossierId) next.visitDossierId = c.visitDossierId;
    // Clearing wins over new texts: a change with both clearMessages and errorMessage ends with
    // neither text.
    if (c.clearMessages) {
        next.errorMessage.reset();
        next.successMessage.reset();
    } else {
        if (c.errorMessage) next.errorMessage = std::move(c.errorMessage);
        if (c.successMessage) next.successMessage = std::move(c.successMessage);
    }
    return next;
}

// An unset id equals no number, so it gives null. The pointer leads into this record and is valid
// only as long as the record lives unchanged.
const UserOutreachDossier* DossierState::userDossierFor(qint64 userId) const {
    return userDossier && userDossierId == userId ? &*userDossier : nullptr;
}

const FieldVisitDossier* DossierState::visitDossierFor(qint64 visitId) const {
    return visitDossier && visitDossierId == visitId ? &*visitDossier : nullptr;
}
