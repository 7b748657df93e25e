#pragma once

// The state holder of the user outreach dossier and the field visit dossier. Screen-bound and shared:
// dossierEntry() makes it for the first dossier screen and retires it with the last. It reports nothing to the
// crash reporter; failures wait in errorMessage.
//
//   auto dossiers = dossierEntry();
//   connect(dossiers.get(), &DossierController::stateChanged, this, [this](auto& before, auto& now) {...});
//   dossiers->loadUserDossier(42);

#include "core/async/disposable_entry.h"
#include "core/async/latest_request.h"
#include "core/models/outcome.h"
#include "features/supervision/data/dossier_repository.h"
#include "features/supervision/state/dossier_state.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

class DossierController : public QObject, public Retirable, public std::enable_shared_from_this<DossierController> {
    Q_OBJECT
  public:
    static const QString kNoteLogged;
    static const QString kNoteSaved;

    explicit DossierController(std::shared_ptr<DossierRepository> repository, DossierState initial = {});

    const DossierState& state() const { return *m_state; }

    // A failure keeps the slot as it was and stores the mapped text.
    QCoro::Task<void> loadUserDossier(qint64 userId);
    QCoro::Task<void> loadVisitDossier(qint64 visitId);
    // True once posted. The note joins the held user dossier's thread (first) only when that dossier belongs to
    // the same lead.
    QCoro::Task<Outcome> addOutreachNote(QString leadId, QString content, QString interactionType, QString nextActionPlan);
    void clearMessages();

  signals:
    void stateChanged(const DossierState& previous, const DossierState& current);

  private:
    void publish(DossierState::Changes changes);

    std::shared_ptr<DossierRepository> m_repository;
    std::shared_ptr<const DossierState> m_state;
    // Only the newest load of each slot publishes: a dossier opened after another shows its own reply.
    LatestRequest m_userLoads;
    LatestRequest m_visitLoads;
};
