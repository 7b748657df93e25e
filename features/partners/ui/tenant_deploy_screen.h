/*
 * Declares the form page that gathers a new workspace's details, submits them and presents the
 * issued login. Steps that may wait, such as locating, picking a logo or submitting, return QCoro
 * tasks, while the plain accessors let a caller read the form and its widgets at any moment. The
 * page shares ownership of its controller but only watches the success dialog, and the deployment
 * kind held from construction tells a hospital from a clinic.
 */
#pragma once

#include "features/distribution/data/issued_credentials.h"
#include "features/distribution/ui/onboarding_field.h"
#include "features/partners/state/tenant_deploy_form.h"
#include "shell/ui/page.h"

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>

#include <memory>
#include <optional>

class AppBar;
class BrandSwatchPicker;
class GeographySelector;

class OnboardingGpsRow;
class OnboardingLogoBox;
class OnboardingSubmitButton;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;
class TenantDeploySuccessDialog;
class TurnkeyController;

// Provisions a new tenant workspace for a hospital or a solo doctor's clinic: branding, territory and people,
// sent through the turnkey controller; the owner's login is shown once afterwards.
class TenantDeployScreen : public Page {
    Q_OBJECT
public:
    // The type arrives as text but is held as a DeploymentKind, so later checks such as
    // isHospital() compare an enum rather than strings.
    explicit TenantDeployScreen(QString type, QWidget* parent = nullptr);
    ~TenantDeployScreen() override;

    DeploymentKind kind() const { return m_kind; }
    bool isHospital() const { return m_kind == DeploymentKind::hospital; }
    // The form's current values as they are typed.
    TenantDeployValues values() const;
    QLineEdit* line(const QString& objectName) const;
    QPlainTextEdit* area(const QString& objectName) const;
    bool showsBillingNotice() const;
    QPushButton* submitButton() const;
    OnboardingLogoBox* logoBox() const { return m_logoBox; }
    QString gpsText() const;
    bool isLocating() const;
    std::optional<QString> logoPath() const;
    QList<QPushButton*> subSpecialtyChips() const { return m_chips; }
    TenantDeploySuccessDialog* successDialog() const { return m_dialog; }
    void chooseColor(const QString& hex);
    void chooseSpecialty(const QString& key, const QString& label);

    QCoro::Task<void> acquireGpsCoordinates();
    QCoro::Task<void> pickLogo();
    QCoro::Task<void> openSpecialtyPicker();
    void buildSubSpecialtyChips();
    QCoro::Task<void> submit();
    void showDeploySuccessDialog(const IssuedCredentials& credentials);
    void closeSuccessDialog();
    // Takes the credentials by value because a coroutine copies its parameters into its own frame;
    // a reference could dangle once the task suspends.
    QCoro::Task<void> shareCredentialsOnWhatsApp(IssuedCredentials credentials);

protected:
    void retranslate() override;

private:
    OnboardingField* addField(QVBoxLayout* into, const QString& objectName, OnboardingFieldOptions options);
    QLabel* addHeading(QVBoxLayout* into);
    QVBoxLayout* addPair(QVBoxLayout* into, QVBoxLayout** second);
    void buildPeople(QVBoxLayout* into);
    void refreshSubmit();
    bool validate();
    void setLabel(const QString& objectName, const QString& english, const QString& arabic);

    DeploymentKind m_kind;
    QColor m_accent;
    std::shared_ptr<TurnkeyController> m_turnkey;
    AppBar* m_bar;
    QFrame* m_billing;
    QLabel* m_billingText;
    QList<QLabel*> m_headings;
    QList<OnboardingField*> m_required;
    QHash<QString, OnboardingField*> m_fieldByName;
    QLabel* m_colorLabel;
    BrandSwatchPicker* m_swatches;
    OnboardingLogoBox* m_logoBox;
    GeographySelector* m_geography;
    OnboardingGpsRow* m_gpsRow;
    // The four specialty pointers start null, so a null check on them is meaningful. The raw
    // widget pointers without an initializer must be assigned before anything reads them.
    QPushButton* m_specialtyTile = nullptr;
    QLabel* m_specialtyCaption = nullptr;
    QLabel* m_specialtyLabel = nullptr;
    QWidget* m_chipHost = nullptr;
    QList<QPushButton*> m_chips;
    OnboardingSubmitButton* m_submit;
    // QPointer turns null when the dialog is destroyed, so successDialog() gives null afterwards
    // instead of a dangling pointer.
    QPointer<TenantDeploySuccessDialog> m_dialog;
    // A key is set from the start while the name is still empty, so a filled key does not prove
    // that the user chose a specialty.
    QString m_specialtyKey = QStringLiteral("orthopedics");
    QString m_specialtyName;
    // An empty optional means nothing is selected, which keeps that case apart from an id of 0.
    std::optional<int> m_governorate;
    std::optional<int> m_region;
    std::optional<int> m_subRegion;
    bool m_submitting = false;
};
