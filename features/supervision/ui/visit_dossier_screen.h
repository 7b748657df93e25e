#pragma once

#include "features/supervision/state/dossier_controller.h"
#include "features/supervision/ui/dossier_screen_frame.h"

#include <memory>
#include <optional>

class QPushButton;

// The "360°" page about one field visit: whom the rep saw, the GPS check, the discussion and the supervisor's
// guidance, the proof photo and signature, the samples handed over and the doctor's prescriptions since, and
// the way into the visit's coaching discussion. It shows only the dossier loaded for its own visit id, and no
// messages: a user dossier open at the same time shows those.
class VisitDossierScreen : public DossierScreenFrame {
    Q_OBJECT
  public:
    explicit VisitDossierScreen(std::optional<qint64> visitId, QWidget* parent = nullptr);
    ~VisitDossierScreen() override;

    QPushButton* coachingButton() const { return m_coaching; }

  protected:
    void retranslate() override;
    bool hasSubject() const override;
    bool holdsDossier(const DossierState& state) const override;
    QCoro::Task<void> loadDossier() override;
    void presentDossier(const DossierState& state) override;

  private:
    void buildPage(const FieldVisitDossier& visit);

    std::optional<qint64> m_visitId;
    std::optional<FieldVisitDossier> m_shown;

    QPushButton* m_coaching = nullptr;
};
