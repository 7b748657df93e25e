#pragma once

#include "core/models/outcome.h"
#include "features/distribution/ui/onboarding_field.h"
#include "shell/ui/page.h"

#include <QColor>
#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>
#include <vector>

class AppBar;
class DistributorController;
class GeographySelector;
class OnboardingGpsRow;
class OnboardingLogoBox;
class OnboardingSubmitButton;
class QLabel;
class QVBoxLayout;

// What the distributor's onboarding forms share: the app bar over one scrolling column, the named fields, the
// logo, the territory and the position, and the one request that sends them. A form shows no message itself
// (the distributor screen beneath it shows the outcome) and cannot be left while its request runs. A form
// builds its layout and then calls finishSetup().
class OnboardingFormPage : public Page {
    Q_OBJECT
public:
    ~OnboardingFormPage() override;

    QCoro::Task<void> acquireGpsCoordinates();
    QCoro::Task<void> pickLogo();

    // The values as they would be sent now, in their order.
    virtual nlohmann::ordered_json fieldMap() const = 0;

    OnboardingField* field(const QString& key) const;
    OnboardingLogoBox* logoBox() const { return m_logo; }
    OnboardingGpsRow* gpsRow() const { return m_gps; }
    GeographySelector* geography() const { return m_geography; }
    OnboardingSubmitButton* submitButton() const { return m_submit; }

protected:
    using OnboardRequest = QCoro::Task<Outcome> (DistributorController::*)(nlohmann::ordered_json, std::optional<QString>);

    static const QColor kAccent;

    explicit OnboardingFormPage(QWidget* parent);

    // Lays out the app bar with its back button and gives back the column the form fills.
    QVBoxLayout* buildFormColumn();
    OnboardingField* addField(const QString& key, OnboardingFieldOptions options);
    void addHeading(QVBoxLayout* layout, bool divider = true);
    // The territory picker; its choice goes into the map as governorate, region and sub-region ids.
    GeographySelector* buildGeography();
    void putGeography(nlohmann::ordered_json& map) const;
    // Follows the distributor's requests, sets the texts and starts the position fix.
    void finishSetup();
    void setHeadingTexts(const QStringList& texts);
    void refreshSubmitting();
    // Sends the form once every required field passes; on success the form closes.
    QCoro::Task<void> submitForm(std::vector<OnboardingField*> required, OnboardRequest request);

    std::shared_ptr<DistributorController> m_distributor;
    AppBar* m_bar = nullptr;
    OnboardingLogoBox* m_logo = nullptr;
    OnboardingGpsRow* m_gps = nullptr;
    OnboardingSubmitButton* m_submit = nullptr;

private:
    std::optional<int> m_governorateId;
    std::optional<int> m_regionId;
    std::optional<int> m_subRegionId;
    bool m_submitting = false;

    std::vector<std::pair<QString, OnboardingField*>> m_fields;
    GeographySelector* m_geography = nullptr;
    std::vector<QLabel*> m_headings;
};
