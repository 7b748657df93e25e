/*
 * Carries what the onboarding forms have in common, from laying out the page to sending the
 * request. A form fills the column from buildFormColumn() and must set m_submit and m_gps before
 * finishSetup(), which uses both at once; submitForm() needs m_logo as well. On submit, the
 * required fields are checked, then fieldMap() and the logo path go to the controller method the
 * form passed in. m_submitting is shared by the busy button, the check against a second send and
 * the guard against leaving.
 */
#include "features/distribution/ui/onboarding_form_page.h"

#include "core/async/disposable_entry.h"
#include "features/distribution/state/distribution_entries.h"
#include "features/distribution/ui/onboarding_form_layout.h"
#include "features/distribution/ui/onboarding_gps_row.h"
#include "features/distribution/ui/onboarding_heading.h"
#include "features/distribution/ui/onboarding_logo_box.h"
#include "features/distribution/ui/onboarding_submit_button.h"
#include "shell/router/app_router.h"
#include "shell/router/leave_guard.h"
#include "shell/ui/app_bar.h"
#include "shell/ui/form_scroller.h"
#include "shell/ui/geography/geography_selector.h"

#include <QLabel>
#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>

namespace {

// An id that was not chosen becomes a JSON null, so its key is still present in the map.
nlohmann::ordered_json onboardingFormId(const std::optional<int>& id) {
    return id ? nlohmann::ordered_json(*id) : nlohmann::ordered_json(nullptr);
}

}  // namespace

const QColor OnboardingFormPage::kAccent(0x0A, 0x5C, 0x8E);

OnboardingFormPage::OnboardingFormPage(QWidget* parent) : Page(parent) {
    m_distributor = distributorEntry();
    // The reply may carry the only copy of the new owner's password: the form stays until it is in.
    new LeaveGuard(this, [this] { return !m_submitting; }, LeaveGuard::oneTimeCredentials);
}

OnboardingFormPage::~OnboardingFormPage() = default;

QVBoxLayout* OnboardingFormPage::buildFormColumn() {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    m_bar = new AppBar(this);
    m_bar->setBackVisible(true);
    page->addWidget(m_bar);
    return addOnboardingColumn(page);
}

OnboardingField* OnboardingFormPage::addField(const QString& key, OnboardingFieldOptions options) {
    auto* f = buildOnboardingField(nullptr, std::move(options));
    f->setObjectName(QStringLiteral("field_") + key);
    m_fields.emplace_back(key, f);
    return f;
}

// Searches in the order the fields were added and gives null for an unknown key, so a caller must
// be sure of the key or check the result.
OnboardingField* OnboardingFormPage::field(const QString& key) const {
    for (const auto& [name, f] : m_fields)
        if (name == key) return f;
    return nullptr;
}

void OnboardingFormPage::addHeading(QVBoxLayout* layout, bool divider) {
    m_headings.push_back(addOnboardingHeading(layout, divider));
}

void OnboardingFormPage::setHeadingTexts(const QStringList& texts) {
    // Texts match headings by the order of the addHeading() calls. A heading without a text in the
    // list becomes empty, and surplus texts are ignored.
    for (size_t i = 0; i < m_headings.size(); ++i) m_headings[i]->setText(texts.value(int(i)));
}

GeographySelector* OnboardingFormPage::buildGeography() {
    // The choices are copied into members as they change, so putGeography() can read them without
    // asking the selector.
    m_geography = new GeographySelector({.onGovernorateChanged = [this](std::optional<int> id) { m_governorateId = id; },
                                         .onRegionChanged = [this](std::optional<int> id) { m_regionId = id; },
                                         .onSubRegionChanged = [this](std::optional<int> id) { m_subRegionId = id; }});
    return m_geography;
}

void OnboardingFormPage::putGeography(nlohmann::ordered_json& map) const {
    map["governorate_id"] = onboardingFormId(m_governorateId);
    map["region_id"] = onboardingFormId(m_regionId);
    map["sub_region_id"] = onboardingFormId(m_subRegionId);
}

void OnboardingFormPage::finishSetup() {
    connect(m_distributor.get(), &DistributorController::stateChanged, this, [this] { refreshSubmitting(); });
    retranslate();
    refreshSubmitting();
    // The returned task is not awaited, so the form can be filled in while the position is still
    // being read.
    acquireGpsCoordinates();
}

void OnboardingFormPage::refreshSubmitting() {
    // The controller's own flag counts too, so the button is also busy during a request that this
    // form did not start.
    m_submit->setBusy(m_submitting || m_distributor->state().isSubmitting);
}

QCoro::Task<void> OnboardingFormPage::acquireGpsCoordinates() { co_await m_gps->acquire(); }

QCoro::Task<void> OnboardingFormPage::pickLogo() { co_await m_logo->pick(); }

QCoro::Task<void> OnboardingFormPage::submitForm(std::vector<OnboardingField*> required, OnboardRequest request) {
    if (m_submitting || m_distributor->state().isSubmitting) co_return;
    bool valid = true;
    // validate() comes first so that each required field shows its error, not just the first one.
    for (OnboardingField* f : required) valid = f->validate() && valid;
    if (!valid) {
        revealFirstRefused(this);
        co_return;
    }

    // The page may be destroyed while the request runs, so self is tested after the wait before
    // any member is touched.
    QPointer<OnboardingFormPage> self(this);
    // This handle lives in the coroutine's frame, so the running call does not depend on the
    // page's member.
    const auto distributor = operationRef(m_distributor);
    // Built before the wait: a temporary made inside the awaited expression would not outlive it safely.
    std::optional<QString> logo;
    if (!m_logo->logoPath().isEmpty()) logo = m_logo->logoPath();
    nlohmann::ordered_json fields = fieldMap();
    // Set before the wait, so that a second press returns at the top and the leave guard already
    // holds the form.
    m_submitting = true;
    refreshSubmitting();
    const bool done = co_await ((*distributor).*request)(std::move(fields), std::move(logo));
    if (!self) co_return;
    // This has to come before closePage(): the leave guard's condition reads the flag and would
    // still refuse. After a failed request the form stays open with its values.
    m_submitting = false;
    refreshSubmitting();
    if (done) {
        if (AppRouter* router = AppRouter::of(this)) router->closePage(this);
    }
}
