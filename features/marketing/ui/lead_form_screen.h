#pragma once

#include "shell/ui/page.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class FormField;
class GeographySelector;
class LeadSaveButton;
class MarketingWorkspaceController;
struct MarketingWorkspaceState;
class PrimaryAppBar;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolButton;
class ProgressRing;

// "/marketing/leads/create": the full form of a new target lead. It takes a GPS fix as it opens, offers the
// workspace's campaigns, and hands the lead to the workspace, which sends it online or queues it offline. A
// saved lead closes the form; a refused one keeps every input and shows the failure unless a listening screen
// already showed and cleared it.
class LeadFormScreen : public Page {
    Q_OBJECT
  public:
    explicit LeadFormScreen(std::shared_ptr<MarketingWorkspaceController> workspace = {}, QWidget* parent = nullptr);
    ~LeadFormScreen() override;

    // Takes one device position; silent on every failure.
    QCoro::Task<void> captureGpsCoordinates();
    QCoro::Task<void> submit();
    // The payload submit would send now.
    nlohmann::ordered_json payload() const;
    // Marks the two required fields; true when both hold more than blanks.
    bool validate();

    const QString& coordinates() const { return m_coordinates; }
    bool isGpsBusy() const { return m_gpsBusy > 0; }
    bool isSaving() const { return m_saving; }

    QLineEdit* facilityField() const { return m_facility; }
    QLineEdit* contactField() const { return m_contact; }
    QLineEdit* phoneField() const { return m_phone; }
    QLineEdit* emailField() const { return m_email; }
    QPlainTextEdit* addressField() const { return m_address; }
    QLineEdit* mapsField() const { return m_maps; }
    QComboBox* campaignBox() const { return m_campaign; }
    QComboBox* typeBox() const { return m_type; }
    QComboBox* classBox() const { return m_class; }
    QComboBox* specialtyBox() const { return m_specialty; }
    FormField* specialtyField() const { return m_specialtyField; }
    FormField* contactFormField() const { return m_contactField; }
    FormField* phoneFormField() const { return m_phoneField; }
    GeographySelector* geography() const { return m_geography; }
    QLabel* gpsText() const { return m_gpsText; }
    QToolButton* gpsButton() const { return m_gpsButton; }
    LeadSaveButton* saveButton() const { return m_save; }

  protected:
    void retranslate() override;

  private:
    void buildLayout();
    QWidget* buildHeaderCard();
    QLabel* sectionLabel();
    void fillCampaigns(const MarketingWorkspaceState& state);
    void updateSaveButton();
    void updateGps();

    std::shared_ptr<MarketingWorkspaceController> m_workspace;
    QString m_typeKey = QStringLiteral("CLINIC");
    QString m_classKey = QStringLiteral("B");
    QString m_specialtyKey = QStringLiteral("general_surgery");
    std::optional<qint64> m_campaignId;
    std::optional<int> m_governorate, m_region, m_subRegion;
    QString m_coordinates;
    int m_gpsBusy = 0;
    bool m_saving = false;

    PrimaryAppBar* m_bar = nullptr;
    QLabel* m_heading = nullptr;
    QLabel* m_headingLine = nullptr;
    QLabel* m_section1 = nullptr;
    QLabel* m_section2 = nullptr;
    QLabel* m_section3 = nullptr;
    QLabel* m_section4 = nullptr;
    FormField* m_campaignField = nullptr;
    FormField* m_typeField = nullptr;
    FormField* m_classField = nullptr;
    FormField* m_contactField = nullptr;
    FormField* m_facilityField = nullptr;
    FormField* m_phoneField = nullptr;
    FormField* m_emailField = nullptr;
    FormField* m_specialtyField = nullptr;
    FormField* m_addressField = nullptr;
    FormField* m_mapsField = nullptr;
    QComboBox* m_campaign = nullptr;
    QComboBox* m_type = nullptr;
    QComboBox* m_class = nullptr;
    QComboBox* m_specialty = nullptr;
    QLineEdit* m_contact = nullptr;
    QLineEdit* m_facility = nullptr;
    QLineEdit* m_phone = nullptr;
    QLineEdit* m_email = nullptr;
    QPlainTextEdit* m_address = nullptr;
    QLineEdit* m_maps = nullptr;
    GeographySelector* m_geography = nullptr;
    QLabel* m_gpsText = nullptr;
    QToolButton* m_gpsButton = nullptr;
    ProgressRing* m_gpsRing = nullptr;
    LeadSaveButton* m_save = nullptr;
};
