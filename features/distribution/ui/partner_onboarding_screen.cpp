#include "features/distribution/ui/partner_onboarding_screen.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/distribution/state/distribution_entries.h"
#include "features/distribution/ui/onboarding_choice_card.h"
#include "features/distribution/ui/onboarding_form_layout.h"
#include "features/distribution/ui/onboarding_gps_row.h"
#include "features/distribution/ui/onboarding_heading.h"
#include "features/distribution/ui/onboarding_logo_box.h"
#include "features/distribution/ui/onboarding_submit_button.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/router/leave_guard.h"
#include "shell/ui/app_bar.h"
#include "shell/ui/geography/geography_selector.h"
#include "shell/ui/responsive_grid.h"
#include "shell/ui/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;

const QColor kPartnerOnboardingAccent(0x0A, 0x5C, 0x8E);

Json partnerOnboardingId(const std::optional<int>& id) { return id ? Json(*id) : Json(nullptr); }

bool partnerTypeDelivers(const QString& type) {
    return type == QLatin1String("pharmacy") || type == QLatin1String("laboratory");
}

}  // namespace

const std::vector<PartnerType>& partnerTypes() {
    static const std::vector<PartnerType> types = {
        {QStringLiteral("pharmacy"), QStringLiteral("Pharmacy"), QStringLiteral("صيدلية"), QStringLiteral("local_pharmacy")},
        {QStringLiteral("laboratory"), QStringLiteral("Laboratory"), QStringLiteral("مختبر"), QStringLiteral("science")},
        {QStringLiteral("radiology"), QStringLiteral("Radiology"), QStringLiteral("مركز أشعة"), QStringLiteral("sensors")},
        {QStringLiteral("supplier"), QStringLiteral("Supplier"), QStringLiteral("مورد أدوية"), QStringLiteral("local_shipping")},
        {QStringLiteral("hospital"), QStringLiteral("Hospital B2B"), QStringLiteral("مستشفى"), QStringLiteral("local_hospital")},
        {QStringLiteral("insurance"), QStringLiteral("Insurance"), QStringLiteral("شركة تأمين"), QStringLiteral("shield")},
        {QStringLiteral("aggregator"), QStringLiteral("Aggregator"), QStringLiteral("منصة حجز"), QStringLiteral("smartphone")},
    };
    return types;
}

PartnerOnboardingScreen::PartnerOnboardingScreen(QString partnerType, QWidget* parent)
    : Page(parent), m_type(std::move(partnerType)) {
    setObjectName(QStringLiteral("PartnerOnboardingScreen"));
    m_distributor = distributorEntry();
    new LeaveGuard(this, [this] { return !m_submitting; });
    buildLayout();
    connect(m_distributor.get(), &DistributorController::stateChanged, this, [this] { refreshSubmitting(); });
    retranslate();
    refreshSubmitting();
    acquireGpsCoordinates();
}

PartnerOnboardingScreen::~PartnerOnboardingScreen() = default;

OnboardingField* PartnerOnboardingScreen::addField(const QString& key, OnboardingFieldOptions options) {
    auto* f = buildOnboardingField(nullptr, std::move(options));
    f->setObjectName(QStringLiteral("field_") + key);
    m_fields.emplace_back(key, f);
    return f;
}

OnboardingField* PartnerOnboardingScreen::field(const QString& key) const {
    for (const auto& [name, f] : m_fields)
        if (name == key) return f;
    return nullptr;
}

OnboardingChoiceCard* PartnerOnboardingScreen::typeCard(const QString& key) const {
    for (OnboardingChoiceCard* card : m_typeCards)
        if (card->key() == key) return card;
    return nullptr;
}

bool PartnerOnboardingScreen::showsDeliveryRow() const { return partnerTypeDelivers(m_type); }

void PartnerOnboardingScreen::buildLayout() {
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    m_bar = new AppBar(this);
    m_bar->setBackVisible(true);
    page->addWidget(m_bar);
    QVBoxLayout* column = addOnboardingColumn(page);

    m_headings.push_back(addOnboardingHeading(column));
    auto* gridHost = new QWidget;
    m_grid = new ResponsiveGrid(gridHost, {.breakpoint = 500, .wideColumns = 4, .wideRatio = 1.2, .narrowColumns = 2,
                                           .narrowRatio = 1.1, .spacing = 12});
    m_grid->setContentsMargins(0, 0, 0, 0);
    for (const PartnerType& type : partnerTypes()) {
        auto* card = new OnboardingChoiceCard(type.key, type.icon, kPartnerOnboardingAccent, gridHost);
        // A type that came by the route but is not in the table selects no card.
        card->setSelected(type.key == m_type);
        connect(card, &OnboardingChoiceCard::clicked, this, &PartnerOnboardingScreen::choosePartnerType);
        m_grid->addWidget(card);
        m_typeCards.push_back(card);
    }
    column->addWidget(gridHost);

    m_headings.push_back(addOnboardingHeading(column));
    column->addWidget(addField(QStringLiteral("name"), {.required = true}));
    column->addWidget(addField(QStringLiteral("contact_person"), {}));
    column->addWidget(onboardingPair(
        addField(QStringLiteral("phone"), {.prefix = QStringLiteral("+967 "), .required = true, .keyboard = OnboardingKeyboard::phone}),
        addField(QStringLiteral("email"), {.keyboard = OnboardingKeyboard::email})));
    column->addWidget(addField(QStringLiteral("password"), {.hidden = true}));
    m_logo = new OnboardingLogoBox;
    column->addWidget(m_logo);

    m_headings.push_back(addOnboardingHeading(column));
    m_geography = new GeographySelector({.onGovernorateChanged = [this](std::optional<int> id) { m_governorateId = id; },
                                         .onRegionChanged = [this](std::optional<int> id) { m_regionId = id; },
                                         .onSubRegionChanged = [this](std::optional<int> id) { m_subRegionId = id; }});
    column->addWidget(m_geography);
    column->addWidget(onboardingPair(addField(QStringLiteral("street_address"), {.lines = 2}),
                                     addField(QStringLiteral("address"), {.lines = 2})));
    m_gps = new OnboardingGpsRow(kPartnerOnboardingAccent);
    column->addWidget(m_gps);

    m_headings.push_back(addOnboardingHeading(column));
    auto switchRow = [](QLabel*& label, ToggleSwitch*& toggle) {
        auto* row = new QWidget;
        auto* layout = new QHBoxLayout(row);
        layout->setContentsMargins(4, 4, 4, 4);
        label = new QLabel;
        label->setFont(appFont(14, 600));
        label->setWordWrap(true);
        toggle = new ToggleSwitch;
        layout->addWidget(label, 1);
        layout->addWidget(toggle);
        return row;
    };
    column->addWidget(switchRow(m_hqLabel, m_hqSwitch));
    m_hqSwitch->setChecked(m_headquarters);
    connect(m_hqSwitch, &ToggleSwitch::toggled, this, [this](bool on) { m_headquarters = on; });
    m_deliveryRow = switchRow(m_deliveryLabel, m_deliverySwitch);
    column->addWidget(m_deliveryRow);
    connect(m_deliverySwitch, &ToggleSwitch::toggled, this, [this](bool on) { m_delivery = on; });
    m_deliveryRow->setVisible(showsDeliveryRow());
    column->addWidget(addField(QStringLiteral("api_endpoint"), {.keyboard = OnboardingKeyboard::url}));

    column->addSpacing(8);
    m_submit = new OnboardingSubmitButton(QStringLiteral("verified_user"), kPartnerOnboardingAccent);
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    column->addWidget(m_submit);
    column->addStretch(1);
}

void PartnerOnboardingScreen::retranslate() {
    m_bar->setTitle(tr2("Register B2B Partner Node", "تسجيل شريك بالشبكة B2B"));
    const QStringList headings = {
        tr2("1. Ecosystem Classification", "1. التصنيف المعماري للشريك"),
        tr2("2. Corporate Identity", "2. الهوية التجارية وبيانات الاتصال"),
        tr2("3. Geographic Territory & Geofencing", "3. النطاق الجغرافي والربط المكاني"),
        tr2("4. Digital Operations & APIs", "4. العمليات الرقمية والربط"),
    };
    for (size_t i = 0; i < m_headings.size(); ++i) m_headings[i]->setText(headings.value(int(i)));
    for (const PartnerType& type : partnerTypes()) typeCard(type.key)->setTexts(tr2(type.english, type.arabic));
    const std::pair<const char*, std::pair<QString, QString>> labels[] = {
        {"name", {"Corporate Entity Name *", "اسم المنشأة/الشركة *"}},
        {"contact_person", {"Director / Manager Name", "المدير المسؤول"}},
        {"phone", {"Master Phone (Login) *", "الهاتف الرئيسي (الدخول) *"}},
        {"email", {"Official Email", "البريد الإلكتروني"}},
        {"password", {"Master Password (Leave blank for auto-generate)", "كلمة المرور (اتركه فارغاً للتوليد التلقائي)"}},
        {"street_address", {"Detailed Street Address", "العنوان التفصيلي"}},
        {"address", {"General Address Notes", "ملاحظات العنوان"}},
        {"api_endpoint", {"B2B API Integration Endpoint (Optional)", "رابط API للربط البرمجي الخارجي (اختياري)"}},
    };
    for (const auto& [key, texts] : labels) field(QString::fromLatin1(key))->setLabel(tr2(texts.first, texts.second));
    m_logo->setPlaceholder(tr2("Upload Partner Logo", "رفع شعار الشركة"));
    m_gps->setPlaceholder(tr2("Acquire GPS Coordinates", "التقاط الإحداثيات لتفعيل الملاحة"));
    m_hqLabel->setText(tr2("Is Master Headquarters", "تخصيص كمركز رئيسي (Headquarters)"));
    m_deliveryLabel->setText(tr2("Offers Home Delivery", "توفير خدمة التوصيل المنزلي"));
    m_hqSwitch->setAccessibleName(m_hqLabel->text());
    m_deliverySwitch->setAccessibleName(m_deliveryLabel->text());
    m_submit->setLabel(tr2("REGISTER B2B INTEGRATION NODE", "تأكيد التسجيل وتوليد الحساب"));
}

void PartnerOnboardingScreen::choosePartnerType(const QString& key) {
    m_type = key;
    // Only the two types that show the switch can keep it on.
    if (!partnerTypeDelivers(key)) {
        m_delivery = false;
        const QSignalBlocker quiet(m_deliverySwitch);
        m_deliverySwitch->setChecked(false);
    }
    for (OnboardingChoiceCard* card : m_typeCards) card->setSelected(card->key() == m_type);
    m_deliveryRow->setVisible(showsDeliveryRow());
}

void PartnerOnboardingScreen::refreshSubmitting() {
    m_submit->setBusy(m_submitting || m_distributor->state().isSubmitting);
}

QCoro::Task<void> PartnerOnboardingScreen::acquireGpsCoordinates() { co_await m_gps->acquire(); }

QCoro::Task<void> PartnerOnboardingScreen::pickLogo() { co_await m_logo->pick(); }

Json PartnerOnboardingScreen::fieldMap() const {
    auto text = [this](const char* key) { return field(QString::fromLatin1(key))->text().trimmed().toStdString(); };
    Json map = Json::object();
    map["partner_type"] = m_type.toStdString();
    map["name"] = text("name");
    map["contact_person"] = text("contact_person");
    map["phone"] = text("phone");
    map["phone_code"] = "+967";
    map["email"] = text("email");
    map["address"] = text("address");
    map["street_address"] = text("street_address");
    map["gps_coordinates"] = m_gps->coordinates().toStdString();
    map["password"] = field(QStringLiteral("password"))->text().toStdString();
    map["offers_home_delivery"] = m_delivery;
    map["is_headquarters"] = m_headquarters;
    map["api_endpoint"] = text("api_endpoint");
    map["governorate_id"] = partnerOnboardingId(m_governorateId);
    map["region_id"] = partnerOnboardingId(m_regionId);
    map["sub_region_id"] = partnerOnboardingId(m_subRegionId);
    return map;
}

QCoro::Task<void> PartnerOnboardingScreen::submit() {
    if (m_submitting || m_distributor->state().isSubmitting) co_return;
    if (!validateOnboardingFields({field(QStringLiteral("name")), field(QStringLiteral("phone"))})) co_return;
    QPointer<PartnerOnboardingScreen> self(this);
    const auto distributor = m_distributor;
    // Built before the wait: a temporary made inside the awaited expression would not outlive it safely.
    std::optional<QString> logo;
    if (!m_logo->logoPath().isEmpty()) logo = m_logo->logoPath();
    nlohmann::ordered_json fields = fieldMap();
    m_submitting = true;
    refreshSubmitting();
    const bool done = co_await distributor->onboardPartner(std::move(fields), std::move(logo));
    if (!self) co_return;
    m_submitting = false;
    refreshSubmitting();
    if (done) {
        if (AppRouter* router = AppRouter::of(this)) router->pop();
    }
}

TRELLON_ROUTE("/distributor/onboard/partner", [](const RouteArgs& args) {
    return new PartnerOnboardingScreen(args.queryValue(QStringLiteral("type"), QStringLiteral("pharmacy")));
});
