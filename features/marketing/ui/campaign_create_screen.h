#pragma once

#include "features/marketing/state/marketing_workspace_state.h"
#include "shell/ui/page.h"

#include <QCoro/QCoroTask>
#include <QDate>

#include <memory>
#include <optional>

class DatePicker;
class FormField;
class MarketingWorkspaceController;
class PrimaryAppBar;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class SegmentedSwitch;

enum class CampaignOwnership { internal = 0, b2bSupplier = 1 };

// The page at "/marketing/campaigns/create": the form that launches a campaign, internal or owned by a B2B
// supplier. While any workspace operation runs the body gives way to a spinner; the inputs stay as typed.
class CampaignCreateScreen : public Page {
    Q_OBJECT
public:
    static constexpr int kEndDaysAhead = 90;
    static constexpr int kEndAfterLateStart = 30;
    static QDate firstDate() { return {2020, 1, 1}; }
    static QDate lastDate() { return {2030, 1, 1}; }

    explicit CampaignCreateScreen(std::shared_ptr<MarketingWorkspaceController> workspace = {},
                                  QWidget* parent = nullptr);

    // The name's check: an empty text fails with "Required"; anything else passes, blanks included.
    static std::optional<QString> validateName(const QString& name);
    // The launch payload of the form as it stands.
    nlohmann::ordered_json payload() const;
    // Launch: the name's check, then the supplier's, then the request. True once launched.
    QCoro::Task<bool> submit();
    // Opens the calendar for the start (true) or the end date.
    DatePicker* pickDate(bool start);
    // A picked date: a start after the end moves the end to 30 days after the start; an end is kept as picked.
    void setStartOrEnd(bool start, QDate date);

    CampaignOwnership ownership() const;
    void setOwnership(CampaignOwnership ownership);
    std::optional<qint64> selectedSupplierId() const { return m_supplierId; }
    QDate startDate() const { return m_start; }
    QDate endDate() const { return m_end; }
    bool isShowingSpinner() const;

    SegmentedSwitch* ownershipSwitch() const { return m_ownership; }
    QComboBox* supplierBox() const { return m_suppliers; }
    QWidget* supplierPanel() const { return m_supplierPanel; }
    QComboBox* typeBox() const { return m_type; }
    QLineEdit* nameEdit() const { return m_name; }
    FormField* nameField() const { return m_nameField; }
    QLineEdit* budgetEdit() const { return m_budget; }
    QLineEdit* revenueEdit() const { return m_revenue; }
    QPlainTextEdit* notesEdit() const { return m_notes; }
    QPushButton* startButton() const { return m_startButton; }
    QPushButton* endButton() const { return m_endButton; }
    QPushButton* launchButton() const { return m_launch; }

protected:
    void retranslate() override;
    void showEvent(QShowEvent* event) override;

private:
    void render(const MarketingWorkspaceState& state);
    void showDates();
    QWidget* buildForm();

    std::shared_ptr<MarketingWorkspaceController> m_workspace;
    std::optional<qint64> m_supplierId;
    QDate m_start;
    QDate m_end;
    QList<nlohmann::ordered_json> m_shownSuppliers;
    bool m_submitting = false;
    bool m_firstShown = false;

    PrimaryAppBar* m_bar = nullptr;
    QStackedWidget* m_stack = nullptr;
    QLabel* m_ownershipTitle = nullptr;
    SegmentedSwitch* m_ownership = nullptr;
    QWidget* m_supplierPanel = nullptr;
    QLabel* m_supplierTitle = nullptr;
    QComboBox* m_suppliers = nullptr;
    QLabel* m_detailsTitle = nullptr;
    QLineEdit* m_name = nullptr;
    FormField* m_nameField = nullptr;
    QComboBox* m_type = nullptr;
    FormField* m_typeField = nullptr;
    QLabel* m_timelinesTitle = nullptr;
    QLabel* m_startLabel = nullptr;
    QLabel* m_endLabel = nullptr;
    QPushButton* m_startButton = nullptr;
    QPushButton* m_endButton = nullptr;
    QLabel* m_moneyTitle = nullptr;
    QLineEdit* m_budget = nullptr;
    FormField* m_budgetField = nullptr;
    QLineEdit* m_revenue = nullptr;
    FormField* m_revenueField = nullptr;
    QPlainTextEdit* m_notes = nullptr;
    FormField* m_notesField = nullptr;
    QPushButton* m_launch = nullptr;
};
