// The deployment form's steps: GPS, logo, specialty, chips, submit and the success dialog.
#include "core/l10n/bilingual.h"
#include "core/async/disposable_entry.h"
#include "core/settings/app_settings.h"
#include "features/distribution/data/medical_specialty_catalog.h"
#include "features/partners/state/turnkey_entry.h"
#include "features/partners/ui/tenant_deploy_screen.h"
#include "features/partners/ui/tenant_deploy_success_dialog.h"
#include "shell/router/app_router.h"
#include "shell/ui/chip.h"
#include "shell/ui/clinical_field_picker_sheet.h"
#include "shell/ui/external_links.h"
#include "features/distribution/ui/brand_swatch_picker.h"
#include "features/distribution/ui/onboarding_gps_row.h"
#include "features/distribution/ui/onboarding_logo_box.h"
#include "shell/ui/form_scroller.h"
#include "shell/ui/snack_bar.h"
#include "shell/ui/state_messages.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

QCoro::Task<void> TenantDeployScreen::acquireGpsCoordinates() { co_await m_gpsRow->acquire(); }

QCoro::Task<void> TenantDeployScreen::pickLogo() { co_await m_logoBox->pick(); }

void TenantDeployScreen::chooseColor(const QString& hex) { m_swatches->setColor(hex); }

QCoro::Task<void> TenantDeployScreen::openSpecialtyPicker() {
    QPointer<TenantDeployScreen> self(this);
    const std::optional<SpecialtyEntry> picked = co_await ::openSpecialtyPicker(
        this, medicalSpecialtyCatalog(), isArabic(), QStringLiteral("Search specialties..."));
    if (!self || !picked) co_return;
    chooseSpecialty(picked->key, picked->label);
}

void TenantDeployScreen::chooseSpecialty(const QString& key, const QString& label) {
    m_specialtyKey = key;
    m_specialtyName = label;
    if (m_specialtyLabel) m_specialtyLabel->setText(label);
    // A new specialty starts its sub-specialties afresh.
    if (QLineEdit* subs = line(QStringLiteral("SubSpecialties"))) subs->clear();
    buildSubSpecialtyChips();
}

void TenantDeployScreen::buildSubSpecialtyChips() {
    if (!m_chipHost) return;
    const QStringList& suggestions = subSpecialtySuggestions(m_specialtyKey);
    QLineEdit* subs = line(QStringLiteral("SubSpecialties"));
    const QStringList entries = subSpecialtyEntries(subs ? subs->text() : QString());
    QStringList shown;
    for (QPushButton* chip : m_chips) shown.append(chip->text());
    if (shown != suggestions) {
        for (QPushButton* chip : m_chips) chip->deleteLater();
        m_chips.clear();
        for (const QString& suggestion : suggestions) {
            auto* chip = new Chip(suggestion, true, m_chipHost);
            chip->setObjectName(QStringLiteral("SubSpecialtyChip"));
            connect(chip, &QPushButton::clicked, this, [this, suggestion](bool selected) {
                QLineEdit* edit = line(QStringLiteral("SubSpecialties"));
                if (edit) edit->setText(toggledSubSpecialties(edit->text(), suggestion, selected));
            });
            m_chipHost->layout()->addWidget(chip);
            m_chips.append(chip);
        }
    }
    for (QPushButton* chip : m_chips) {
        const QSignalBlocker block(chip);
        chip->setChecked(entries.contains(chip->text()));
    }
    m_chipHost->setVisible(!m_chips.isEmpty());
}

bool TenantDeployScreen::validate() {
    // Every required field shows its error at once.
    bool ok = true;
    for (OnboardingField* field : m_required) ok = field->validate() && ok;
    return ok;
}

QCoro::Task<void> TenantDeployScreen::submit() {
    if (m_submitting || m_turnkey->state().isSubmitting) co_return;
    if (!validate()) {
        revealFirstRefused(this);
        co_return;
    }
    QPointer<TenantDeployScreen> self(this);
    const auto turnkey = operationRef(m_turnkey);
    m_submitting = true;
    refreshSubmit();
    const Outcome deployed =
        co_await turnkey->deployFacility(isHospital(), deploymentFields(m_kind, values()), logoPath());
    if (!self) co_return;
    m_submitting = false;
    refreshSubmit();
    if (!deployed) {
        SnackBar::showError(this, deployed.message);
        turnkey->clearMessages();
        co_return;
    }
    // The network's reload runs on behind the dialog; its failure is told when it ends, wherever the user is.
    showFollowUp(OutcomeAnchor(this), deployed);
    if (turnkey->state().newCredentials) showDeploySuccessDialog(*turnkey->state().newCredentials);
}

void TenantDeployScreen::showDeploySuccessDialog(const IssuedCredentials& credentials) {
    m_dialog = new TenantDeploySuccessDialog(
        this, credentials, [this] { closeSuccessDialog(); },
        [this, credentials] { shareCredentialsOnWhatsApp(credentials); });
    m_dialog->open();
}

void TenantDeployScreen::closeSuccessDialog() {
    // Runs as the dialog's close step: the dialog closes itself right after.
    m_turnkey->clearCredentials();
    QPointer<TenantDeployScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        if (AppRouter* router = AppRouter::of(self)) router->closePage(self);
    });
}

QCoro::Task<void> TenantDeployScreen::shareCredentialsOnWhatsApp(IssuedCredentials credentials) {
    const TenantDeployValues v = values();
    const AppSettings& settings = AppSettings::instance();
    const QString link = tenantSystemLink(v.subdomain, settings.facilityLinkDomain(), settings.serverOrigin());
    co_await ::shareCredentialsOnWhatsApp(
        this, shownPhoneCode(), credentials.username,
        deploymentShareMessage(credentials.name, v.brandName, link, credentials.username, credentials.password));
}
