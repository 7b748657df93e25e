#pragma once

#include "features/distribution/ui/onboarding_field.h"
#include "shell/ui/page.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class AppBar;
class DistributorController;
class GeographySelector;
class OnboardingChoiceCard;
class OnboardingGpsRow;
class OnboardingLogoBox;
class OnboardingSubmitButton;
class QLabel;
class ResponsiveGrid;
class ToggleSwitch;

// The categories of B2B partner the network registers, in the grid's order.
struct PartnerType {
    QString key;
    QString english;
    QString arabic;
    QString icon;
};
const std::vector<PartnerType>& partnerTypes();

// The form with which a distributor registers a B2B partner: its category, identity, logo, territory, position
// and digital options, in one request. Home delivery is offered only by pharmacies and laboratories. Like the
// clinic form it shows no message itself and cannot be left while its request runs.
class PartnerOnboardingScreen : public Page {
    Q_OBJECT
public:
    explicit PartnerOnboardingScreen(QString partnerType = QStringLiteral("pharmacy"), QWidget* parent = nullptr);
    ~PartnerOnboardingScreen() override;

    QCoro::Task<void> acquireGpsCoordinates();
    QCoro::Task<void> pickLogo();
    QCoro::Task<void> submit();

    void choosePartnerType(const QString& key);
    const QString& partnerType() const { return m_type; }
    bool offersHomeDelivery() const { return m_delivery; }
    bool showsDeliveryRow() const;
    nlohmann::ordered_json fieldMap() const;

    OnboardingField* field(const QString& key) const;
    OnboardingChoiceCard* typeCard(const QString& key) const;
    ResponsiveGrid* typeGrid() const { return m_grid; }
    ToggleSwitch* deliverySwitch() const { return m_deliverySwitch; }
    ToggleSwitch* headquartersSwitch() const { return m_hqSwitch; }
    OnboardingLogoBox* logoBox() const { return m_logo; }
    OnboardingGpsRow* gpsRow() const { return m_gps; }
    GeographySelector* geography() const { return m_geography; }
    OnboardingSubmitButton* submitButton() const { return m_submit; }

protected:
    void retranslate() override;

private:
    void buildLayout();
    OnboardingField* addField(const QString& key, OnboardingFieldOptions options);
    void refreshSubmitting();

    std::shared_ptr<DistributorController> m_distributor;
    QString m_type;
    bool m_delivery = false;
    bool m_headquarters = true;
    std::optional<int> m_governorateId;
    std::optional<int> m_regionId;
    std::optional<int> m_subRegionId;
    bool m_submitting = false;

    AppBar* m_bar = nullptr;
    std::vector<std::pair<QString, OnboardingField*>> m_fields;
    std::vector<OnboardingChoiceCard*> m_typeCards;
    ResponsiveGrid* m_grid = nullptr;
    OnboardingLogoBox* m_logo = nullptr;
    OnboardingGpsRow* m_gps = nullptr;
    GeographySelector* m_geography = nullptr;
    QWidget* m_deliveryRow = nullptr;
    ToggleSwitch* m_deliverySwitch = nullptr;
    ToggleSwitch* m_hqSwitch = nullptr;
    QLabel* m_deliveryLabel = nullptr;
    QLabel* m_hqLabel = nullptr;
    OnboardingSubmitButton* m_submit = nullptr;
    std::vector<QLabel*> m_headings;
};
