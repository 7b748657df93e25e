/*
 * Runs the dossier requests and shows their progress as a series of immutable state records. An
 * action first publishes a busy flag and clears old messages, then awaits the repository, then
 * publishes the result or the mapped error text. Loads are guarded by tickets, one sequence per
 * slot, so a user load does not outdate a visit load. Posting a note takes no ticket, so a later
 * post does not silence an earlier one.
 */
#include "features/supervision/state/dossier_controller.h"

#include "core/network/api_failure.h"

const QString DossierController::kNoteLogged = QStringLiteral("Outreach strategy note logged successfully!");
const QString DossierController::kNoteSaved = QStringLiteral("Note saved!");

DossierController::DossierController(std::shared_ptr<DossierRepository> repository, DossierState initial)
    : m_repository(std::move(repository)), m_state(std::make_shared<const DossierState>(std::move(initial))) {}

void DossierController::publish(DossierState::Changes changes) {
    if (isRetired()) return;
    auto record = std::make_shared<const DossierState>(m_state->copyWith(std::move(changes)));
    // The new record is in place before the signal, so a listener that calls state() sees it. Both
    // records are held locally, which keeps the signal's references valid even if a listener
    // publishes again.
    const auto previous = std::exchange(m_state, record);
    emit stateChanged(*previous, *record);
}

QCoro::Task<void> DossierController::loadUserDossier(qint64 userId) {
    // Keeps the controller alive while the request is pending, even if the last screen lets go of
    // it. This requires the controller to be owned by a shared_ptr.
    const auto keep = shared_from_this();
    const RequestTicket ticket = m_userLoads.issue();
    publish({.isLoading = true, .clearMessages = true});
    try {
        UserOutreachDossier dossier = co_await m_repository->fetchUserDossier(userId);
        // If 42 is requested and then 43, a late reply for 42 stops here and leaves the busy flag
        // to the newer load. The catch branch asks the same, so an outdated error is not shown
        // either.
        if (!m_userLoads.accept(ticket)) co_return;
        // Dossier and id go out in one record; apart, the lookup by id could pair the new id with
        // the old dossier.
        publish({.isLoading = false, .userDossier = std::move(dossier), .userDossierId = userId});
    } catch (...) {
        if (!m_userLoads.accept(ticket)) co_return;
        publish({.isLoading = false, .errorMessage = mapApiFailure(std::current_exception()).message()});
    }
}

QCoro::Task<void> DossierController::loadVisitDossier(qint64 visitId) {
    const auto keep = shared_from_this();
    const RequestTicket ticket = m_visitLoads.issue();
    publish({.isLoading = true, .clearMessages = true});
    try {
        FieldVisitDossier dossier = co_await m_repository->fetchVisitDossier(visitId);
        if (!m_visitLoads.accept(ticket)) co_return;
        publish({.isLoading = false, .visitDossier = std::move(dossier), .visitDossierId = visitId});
    } catch (...) {
        if (!m_visitLoads.accept(ticket)) co_return;
        publish({.isLoading = false, .errorMessage = mapApiFailure(std::current_exception()).message()});
    }
}

QCoro::Task<Outcome> DossierController::addOutreachNote(QString leadId, QString content, QString interactionType,
                                                        QString nextActionPlan) {
    const auto keep = shared_from_this();
    publish({.isSubmitting = true, .clearMessages = true});
    OutreachNote note;
    try {
        note = co_await m_repository->addOutreachNote(leadId, content, interactionType, nextActionPlan);
    } catch (...) {
        QString message = mapApiFailure(std::current_exception()).message();
        // The text is copied here because the outcome below still needs it.
        publish({.isSubmitting = false, .errorMessage = message});
        co_return Outcome::failure(std::move(message));
    }
    // Answered also once the dossier has closed: its holder, retired then, publishes nothing.
    const auto& held = m_state->userDossier;
    // The state is read after the await, so a dossier loaded while the note was being posted is
    // the one compared. A dossier without a lead id equals no lead and takes this branch too.
    if (!held || held->leadId != leadId) {
        publish({.isSubmitting = false, .successMessage = kNoteSaved});
        co_return Outcome::success(kNoteSaved);
    }
    // Published records are const and may be shared, so the thread grows in a copy. The slot's id
    // is not given below and therefore stays.
    UserOutreachDossier extended = *held;
    extended.threads.prepend(std::move(note));
    publish({.isSubmitting = false, .userDossier = std::move(extended), .successMessage = kNoteLogged});
    co_return Outcome::success(kNoteLogged);
}

void DossierController::clearMessages() { publish({.clearMessages = true}); }
