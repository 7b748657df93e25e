#pragma once

#include "features/supervision/state/dossier_controller.h"
#include "features/supervision/ui/dossier_screen_frame.h"
#include "features/supervision/ui/log_outreach_note_sheet.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <memory>
#include <optional>

class BottomSheet;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The "360°" page about one registered user: profile and contact, the facility's adoption figures, and the
// outreach strategy thread of the user's lead, to which the note sheet adds. It shows only the dossier loaded
// for its own user id; a route id that is not an integer loads nothing.
class UserOutreachDossierScreen : public DossierScreenFrame {
    Q_OBJECT
  public:
    explicit UserOutreachDossierScreen(std::optional<qint64> userId, QWidget* parent = nullptr);
    ~UserOutreachDossierScreen() override;

    BottomSheet* openNoteSheet();
    QCoro::Task<void> saveNote();

    std::optional<qint64> userId() const { return m_userId; }
    const OutreachNoteDraft& draft() const { return *m_draft; }
    QPushButton* addNoteButton() const { return m_addNote; }
    QPushButton* whatsAppButton() const { return m_whatsApp; }
    QPushButton* callButton() const { return m_call; }
    QLabel* gradeChip() const { return m_grade; }
    // The texts of the thread's notes as shown, in order.
    QStringList noteTexts() const;

  protected:
    void retranslate() override;
    bool hasSubject() const override;
    bool holdsDossier(const DossierState& state) const override;
    QCoro::Task<void> loadDossier() override;
    void presentDossier(const DossierState& state) override;
    void showMessages(const DossierState& previous, const DossierState& current) override;

  private:
    void buildPage(const UserOutreachDossier& dossier);

    std::optional<qint64> m_userId;
    std::shared_ptr<OutreachNoteDraft> m_draft = std::make_shared<OutreachNoteDraft>();
    std::optional<UserOutreachDossier> m_shown;

    QPushButton* m_addNote = nullptr;
    QPushButton* m_whatsApp = nullptr;
    QPushButton* m_call = nullptr;
    QLabel* m_grade = nullptr;
    QVBoxLayout* m_thread = nullptr;
};
