#pragma once

#include "features/marketing/state/marketing_workspace_controller.h"
#include "shell/ui/page.h"
#include "shell/ui/state_messages.h"

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AmbassadorStatTile;
class FormField;
class GeographySelector;
class PageScaffold;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

// The campus ambassador programme: the rank, certification, commission balance and onboarded facilities on the
// first tab, and the certification application on the second. The hub shows the workspace's success and error
// texts itself, since no other screen listening to them is open beside it.
class AmbassadorHubScreen : public Page {
    Q_OBJECT
  public:
    explicit AmbassadorHubScreen(QWidget* parent = nullptr);
    ~AmbassadorHubScreen() override;

    // Validates, sends and, once accepted, resets the form and returns to the first tab.
    QCoro::Task<void> submitApplication();
    // The application as the form holds it now, keys in the server's order.
    nlohmann::ordered_json application() const;
    // False (and "Required" under each empty one) when a required field is empty.
    bool validate();

    const std::shared_ptr<MarketingWorkspaceController>& workspace() const { return m_workspace; }
    QTabWidget* tabs() const { return m_tabs; }
    QLabel* badgeChip() const { return m_badge; }
    QLabel* verifiedMark() const { return m_verified; }
    QLabel* balanceText() const { return m_balance; }
    const QList<AmbassadorStatTile*>& tiles() const { return m_tiles; }
    QLineEdit* fullNameField() const { return m_fullName; }
    QLineEdit* phoneField() const { return m_phone; }
    QLineEdit* universityField() const { return m_university; }
    QLineEdit* facultyField() const { return m_faculty; }
    QPlainTextEdit* strategyField() const { return m_strategy; }
    GeographySelector* geography() const { return m_geography; }
    QPushButton* submitButton() const { return m_submit; }
    QList<FormField*> requiredFields() const { return m_required; }

  protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;

  private:
    QWidget* buildRanksTab();
    QWidget* buildApplyTab();
    void render(const MarketingWorkspaceState& state);
    void showMessages(const MarketingWorkspaceState& previous, const MarketingWorkspaceState& current);
    void syncSubmit();

    std::shared_ptr<MarketingWorkspaceController> m_workspace;
    std::optional<int> m_governorate;
    std::optional<int> m_region;
    bool m_submitting = false;
    bool m_firstShown = false;

    PageScaffold* m_scaffold = nullptr;
    QTabWidget* m_tabs = nullptr;
    QLabel* m_badge = nullptr;
    QLabel* m_verified = nullptr;
    QLabel* m_balanceCaption = nullptr;
    QLabel* m_balance = nullptr;
    QList<AmbassadorStatTile*> m_tiles;
    QLabel* m_heading = nullptr;
    QLineEdit* m_fullName = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_university = nullptr;
    QLineEdit* m_faculty = nullptr;
    QPlainTextEdit* m_strategy = nullptr;
    QString m_email;
    FormField* m_fullNameField = nullptr;
    FormField* m_phoneField = nullptr;
    FormField* m_universityField = nullptr;
    FormField* m_facultyField = nullptr;
    FormField* m_strategyField = nullptr;
    QList<FormField*> m_required;
    GeographySelector* m_geography = nullptr;
    QPushButton* m_submit = nullptr;
    std::optional<StateMessageWatch> m_messages;
};
