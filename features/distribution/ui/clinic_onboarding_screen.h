#pragma once

#include "features/distribution/ui/onboarding_form_page.h"
#include "shell/ui/clinical_field_picker_sheet.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <nlohmann/json.hpp>
#include <vector>

class BrandSwatchPicker;
class OnboardingChoiceCard;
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
// territory, position and the people of the kind, sent in one request.
class ClinicOnboardingScreen : public OnboardingFormPage {
    Q_OBJECT
public:
    explicit ClinicOnboardingScreen(QWidget* parent = nullptr);
    ~ClinicOnboardingScreen() override;

    QCoro::Task<void> openSpecialtyPicker();
    QCoro::Task<void> submit();

    void setFacilityKind(const QString& kind);
    const QString& facilityKind() const { return m_kind; }
    const QString& specialtyKey() const { return m_specialtyKey; }
    nlohmann::ordered_json fieldMap() const override;

    OnboardingChoiceCard* kindCard(const QString& kind) const;
    BrandSwatchPicker* swatches() const { return m_swatches; }
    QWidget* clinicSection() const { return m_clinicSection; }
    QWidget* hospitalSection() const { return m_hospitalSection; }

protected:
    void retranslate() override;

private:
    void buildLayout();

    QString m_kind = FacilityKind::clinic;
    QString m_specialtyKey = QStringLiteral("general_surgery");
    QString m_specialtyLabel;

    std::vector<OnboardingChoiceCard*> m_kindCards;
    BrandSwatchPicker* m_swatches = nullptr;
    QWidget* m_clinicSection = nullptr;
    QWidget* m_hospitalSection = nullptr;
    QPushButton* m_specialtyBox = nullptr;
    QLabel* m_specialtyCaption = nullptr;
    QLabel* m_specialtyValue = nullptr;
    QLabel* m_colorCaption = nullptr;
    QLabel* m_hospitalNote = nullptr;
};
