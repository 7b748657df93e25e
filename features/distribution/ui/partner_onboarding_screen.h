#pragma once

#include "features/distribution/ui/onboarding_form_page.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>
#include <vector>

class OnboardingChoiceCard;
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
// and digital options, in one request. Home delivery is offered only by pharmacies and laboratories.
class PartnerOnboardingScreen : public OnboardingFormPage {
    Q_OBJECT
public:
    explicit PartnerOnboardingScreen(QString partnerType = QStringLiteral("pharmacy"), QWidget* parent = nullptr);
    ~PartnerOnboardingScreen() override;

    QCoro::Task<void> submit();

    void choosePartnerType(const QString& key);
    const QString& partnerType() const { return m_type; }
    bool offersHomeDelivery() const { return m_delivery; }
    bool showsDeliveryRow() const;
    nlohmann::ordered_json fieldMap() const override;

    OnboardingChoiceCard* typeCard(const QString& key) const;
    ResponsiveGrid* typeGrid() const { return m_grid; }
    ToggleSwitch* deliverySwitch() const { return m_deliverySwitch; }
    ToggleSwitch* headquartersSwitch() const { return m_hqSwitch; }

protected:
    void retranslate() override;

private:
    void buildLayout();

    QString m_type;
    bool m_delivery = false;
    bool m_headquarters = true;

    std::vector<OnboardingChoiceCard*> m_typeCards;
    ResponsiveGrid* m_grid = nullptr;
    QWidget* m_deliveryRow = nullptr;
    ToggleSwitch* m_deliverySwitch = nullptr;
    ToggleSwitch* m_hqSwitch = nullptr;
    QLabel* m_deliveryLabel = nullptr;
    QLabel* m_hqLabel = nullptr;
};
