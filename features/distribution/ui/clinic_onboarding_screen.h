#pragma once

#include "features/distribution/ui/onboarding_field.h"
#include "shell/ui/clinical_field_picker_sheet.h"
#include "shell/ui/page.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

class AppBar;
class BrandSwatchPicker;
class DistributorController;
class GeographySelector;
class OnboardingChoiceCard;
class OnboardingField;
class OnboardingGpsRow;
class OnboardingLogoBox;
class OnboardingSubmitButton;
class QLabel;
class QPushButton;
class QWidget;

// What kind of workspace the clinic form provisions; it decides the people section and the keys sent.
namespace FacilityKind {
inline const QString clinic = QStringLiteral("clinic");
inline const QString hospital = QStringLiteral("hospital");
}  // namespace FacilityKind

// The clinic form's specialties: the catalogue's keys and order, with three labels of its own.
const SpecialtyMap& onboardingSpecialtyTable();

// The form with which a distributor provisions a cloud workspace for a clinic or a hospital: identity, brand,
// territory, position and the people of the kind, sent in one request. It shows no message itself: the
// distributor screen beneath it shows the outcome. It cannot be left while its request runs.
class ClinicOnboardingScreen : public Page {
    Q_OBJECT
public:
    explicit ClinicOnboardingScreen(QWidget* parent = nullptr);
    ~ClinicOnboardingScreen() override;

    QCoro::Task<void> acquireGpsCoordinates();
    QCoro::Task<void> pickLogo();
    QCoro::Task<void> openSpecialtyPicker();
    QCoro::Task<void> submit();

    void setFacilityKind(const QString& kind);
    const QString& facilityKind() const { return m_kind; }
    const QString& specialtyKey() const { return m_specialtyKey; }
    // The values as they would be sent now, in their order.
    nlohmann::ordered_json fieldMap() const;

    OnboardingField* field(const QString& key) const;
    OnboardingChoiceCard* kindCard(const QString& kind) const;
    BrandSwatchPicker* swatches() const { return m_swatches; }
    OnboardingLogoBox* logoBox() const { return m_logo; }
    OnboardingGpsRow* gpsRow() const { return m_gps; }
    GeographySelector* geography() const { return m_geography; }
    OnboardingSubmitButton* submitButton() const { return m_submit; }
    QWidget* clinicSection() const { return m_clinicSection; }
    QWidget* hospitalSection() const { return m_hospitalSection; }

protected:
    void retranslate() override;

private:
    void buildLayout();
    OnboardingField* addField(const QString& key, OnboardingFieldOptions options);
    void refreshSubmitting();

    std::shared_ptr<DistributorController> m_distributor;
    QString m_kind = FacilityKind::clinic;
    QString m_specialtyKey = QStringLiteral("general_surgery");
    QString m_specialtyLabel;
    std::optional<int> m_governorateId;
    std::optional<int> m_regionId;
    std::optional<int> m_subRegionId;
    bool m_submitting = false;

    AppBar* m_bar = nullptr;
    std::vector<std::pair<QString, OnboardingField*>> m_fields;
    std::vector<OnboardingChoiceCard*> m_kindCards;
    BrandSwatchPicker* m_swatches = nullptr;
    OnboardingLogoBox* m_logo = nullptr;
    OnboardingGpsRow* m_gps = nullptr;
    GeographySelector* m_geography = nullptr;
    OnboardingSubmitButton* m_submit = nullptr;
    QWidget* m_clinicSection = nullptr;
    QWidget* m_hospitalSection = nullptr;
    QPushButton* m_specialtyBox = nullptr;
    QLabel* m_specialtyCaption = nullptr;
    QLabel* m_specialtyValue = nullptr;
    QLabel* m_colorCaption = nullptr;
    QLabel* m_hospitalNote = nullptr;
    std::vector<QLabel*> m_headings;
};
