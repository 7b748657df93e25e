#pragma once

#include "features/supervision/data/field_visit_dossier.h"
#include "features/supervision/data/outreach_note.h"
#include "features/supervision/data/user_outreach_dossier.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>

class ApiClient;

// The three requests of the dossier screens. A reply counts only when its body's "status" is "success"; every
// failure, a refusal or a badly typed value included, leaves as the ApiFailure of mapApiFailure.
class DossierRepository {
  public:
    explicit DossierRepository(std::shared_ptr<ApiClient> client);

    QCoro::Task<UserOutreachDossier> fetchUserDossier(qint64 userId);
    QCoro::Task<FieldVisitDossier> fetchVisitDossier(qint64 visitId);
    // Posts to the lead's thread; the lead id stays one path segment whatever it holds.
    QCoro::Task<OutreachNote> addOutreachNote(QString leadId, QString content, QString interactionType,
                                              QString nextActionPlan);

  private:
    std::shared_ptr<ApiClient> m_client;
};
