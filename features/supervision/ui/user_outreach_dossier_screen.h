#pragma once

#include "features/supervision/state/dossier_controller.h"
#include "features/supervision/ui/log_outreach_note_sheet.h"
#include "shell/ui/page.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>

class BottomSheet;
class PrimaryAppBar;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

// The "360°" page about one registered user: profile and contact, the facility's adoption figures, and the
// outreach strategy thread of the user's lead, to which the note sheet adds. It shows only the dossier loaded
// for its own user id; a route id that is not an integer loads nothing.
class UserOutreachDossierScreen : public Page {
    Q_OBJECT
  public:
    explicit UserOutreachDossierScreen(std::optional<int> userId, QWidget* parent = nullptr);
    ~UserOutreachDossierScreen() override;

    void reload();
    BottomSheet* openNoteSheet();
    QCoro::Task<void> saveNote();

    const std::shared_ptr<DossierController>& controller() const { return m_controller; }
    std::optional<int> userId() const { return m_userId; }
    const OutreachNoteDraft& draft() const { return *m_draft; }
    QToolButton* refreshButton() const { return m_refresh; }
    // "skeleton", "unavailable" or "dossier".
    QString shownBody() const;
    // Null while no dossier is shown.
    QWidget* page() const { return m_pageContent; }
    QPushButton* addNoteButton() const { return m_addNote; }
    QPushButton* whatsAppButton() const { return m_whatsApp; }
    QPushButton* callButton() const { return m_call; }
    QLabel* gradeChip() const { return m_grade; }
    // The texts of the thread's notes as shown, in order.
    QStringList noteTexts() const;

  protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;

  private:
    void render(const DossierState& state);
    void showMessages(const DossierState& previous, const DossierState& current);
    void buildPage(const UserOutreachDossier& dossier);

    std::shared_ptr<DossierController> m_controller;
    std::optional<int> m_userId;
    std::shared_ptr<OutreachNoteDraft> m_draft = std::make_shared<OutreachNoteDraft>();
    std::optional<UserOutreachDossier> m_shown;
    bool m_firstShown = false;

    PrimaryAppBar* m_bar = nullptr;
    QToolButton* m_refresh = nullptr;
    QStackedWidget* m_body = nullptr;
    QLabel* m_unavailable = nullptr;
    QScrollArea* m_scroll = nullptr;
    QWidget* m_pageContent = nullptr;
    QPushButton* m_addNote = nullptr;
    QPushButton* m_whatsApp = nullptr;
    QPushButton* m_call = nullptr;
    QLabel* m_grade = nullptr;
    QVBoxLayout* m_thread = nullptr;
};
