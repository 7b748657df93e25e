#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class BottomSheet;
class FormField;
class LeadSaveButton;
class MarketingWorkspaceController;
struct MarketingWorkspaceState;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolButton;

// "Quick Add Lead": a name, optionally a facility and a phone, the type, the class and a campaign, handed to the
// workspace (sent online, queued offline). The drawer and the quick actions open it over any screen. A saved
// lead closes the sheet; a refused one keeps the entries and shows the failure unless a listening screen
// already showed and cleared it.
class QuickAddLeadSheet : public QWidget {
    Q_OBJECT
  public:
    explicit QuickAddLeadSheet(std::shared_ptr<MarketingWorkspaceController> workspace = {},
                               QWidget* parent = nullptr);

    static BottomSheet* open(QWidget* anchor, std::shared_ptr<MarketingWorkspaceController> workspace = {});

    QCoro::Task<void> submit();
    nlohmann::ordered_json payload() const;
    bool isSaving() const { return m_saving; }

    QLineEdit* nameField() const { return m_name; }
    QLineEdit* facilityField() const { return m_facility; }
    QLineEdit* phoneField() const { return m_phone; }
    FormField* nameFormField() const { return m_nameField; }
    QComboBox* campaignBox() const { return m_campaign; }
    QComboBox* typeBox() const { return m_type; }
    QComboBox* classBox() const { return m_class; }
    LeadSaveButton* saveButton() const { return m_save; }
    QLabel* titleLabel() const { return m_title; }
    QToolButton* closeButton() const { return m_close; }
    QSize sizeHint() const override;

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildLayout();
    void retranslate();
    void fillCampaigns(const MarketingWorkspaceState& state);
    void updateSaveButton();

    std::shared_ptr<MarketingWorkspaceController> m_workspace;
    QString m_typeKey = QStringLiteral("CLINIC");
    QString m_classKey = QStringLiteral("C");
    std::optional<qint64> m_campaignId;
    bool m_saving = false;

    QLabel* m_title = nullptr;
    FormField* m_campaignField = nullptr;
    FormField* m_typeField = nullptr;
    FormField* m_classField = nullptr;
    FormField* m_nameField = nullptr;
    FormField* m_facilityField = nullptr;
    FormField* m_phoneField = nullptr;
    QComboBox* m_campaign = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_class = nullptr;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_facility = nullptr;
    QLineEdit* m_phone = nullptr;
    LeadSaveButton* m_save = nullptr;
    QWidget* m_body = nullptr;
    QWidget* m_header = nullptr;
    QWidget* m_footer = nullptr;
    QToolButton* m_close = nullptr;
};
