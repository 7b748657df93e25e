#pragma once

#include "features/supervision/state/dossier_controller.h"
#include "shell/ui/page.h"

#include <memory>
#include <optional>

class PrimaryAppBar;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;

// The "360°" page about one field visit: whom the rep saw, the GPS check, the discussion and the supervisor's
// guidance, the proof photo and signature, the samples handed over and the doctor's prescriptions since, and
// the way into the visit's coaching discussion. It shows only the dossier loaded for its own visit id, and no
// messages: a user dossier open at the same time shows those.
class VisitDossierScreen : public Page {
    Q_OBJECT
  public:
    explicit VisitDossierScreen(std::optional<int> visitId, QWidget* parent = nullptr);
    ~VisitDossierScreen() override;

    void reload();

    const std::shared_ptr<DossierController>& controller() const { return m_controller; }
    QToolButton* refreshButton() const { return m_refresh; }
    // "skeleton", "unavailable" or "dossier".
    QString shownBody() const;
    QWidget* page() const { return m_pageContent; }
    QPushButton* coachingButton() const { return m_coaching; }

  protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;

  private:
    void render(const DossierState& state);
    void buildPage(const FieldVisitDossier& visit);

    std::shared_ptr<DossierController> m_controller;
    std::optional<int> m_visitId;
    std::optional<FieldVisitDossier> m_shown;
    bool m_firstShown = false;

    PrimaryAppBar* m_bar = nullptr;
    QToolButton* m_refresh = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_unavailable = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_pageContent = nullptr;
    QPushButton* m_coaching = nullptr;
};
