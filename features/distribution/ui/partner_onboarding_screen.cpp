/*
 * Builds the partner registration form, keeps its choices and turns them into the JSON of one
 * request. buildLayout() creates the widgets without their texts, and retranslate() fills those in
 * by field key and heading order, so both must change together. Cards and switches write into
 * m_type, m_delivery and m_headquarters, and fieldMap() reads these members rather than the
 * widgets. submit() leaves checking and sending to the base page's submitForm(), naming the
 * required fields and the controller method. The route at the end opens the form with a type
 * preselected.
 */
#include "features/distribution/ui/partner_onboarding_screen.h"

#include "core/l10n/bilingual.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/distribution/state/distributor_controller.h"
#include "features/distribution/ui/onboarding_choice_card.h"
#include "features/distribution/ui/onboarding_form_layout.h"
#include "features/distribution/ui/onboarding_gps_row.h"
#include "features/distribution/ui/onboarding_logo_box.h"
#include "features/distribution/ui/onboarding_submit_button.h"
#include "shell/router/app_routes.h"
#include "shell/ui/app_bar.h"
#include "shell/ui/geography/geography_selector.h"
#include "shell/ui/responsive_grid.h"
#include "shell/ui/toggle_switch.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;

// Decides both whether the delivery row shows and whether m_delivery may stay on. An unknown type
// counts as not delivering.
bool partnerTypeDelivers(const QString& type) {
    return type == QLatin1String("pharmacy") || type == QLatin1String("laboratory");
}

}  // namespace

// The order here is the order of the cards, and the key of the chosen entry is sent as
// partner_type. retranslate() expects a card for each entry, which buildLayout() creates from this
// same list.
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

// m_type has to be set before buildLayout() runs, since it selects the first card and decides
// whether the delivery row is visible.
PartnerOnboardingScreen::PartnerOnboardingScreen(QString partnerType, QWidget* parent)
    : OnboardingFormPage(parent), m_type(std::move(partnerType)) {
    setObjectName(QStringLiteral("PartnerOnboardingScreen"));
    buildLayout();
    finishSetup();
}

PartnerOnboardingScreen::~PartnerOnboardingScreen() = default;

// Returns null for a key without a card, which can happen with a type that came by the route.
OnboardingChoiceCard* PartnerOnboardingScreen::typeCard(const QString& key) const {
    for (OnboardingChoiceCard* card : m_typeCards)
        if (card->key() == key) return card;
    return nullptr;
}

bool PartnerOnboardingScreen::showsDeliveryRow() const { return partnerTypeDelivers(m_type); }

void PartnerOnboardingScreen::buildLayout() {
    QVBoxLayout* column = buildFormColumn();

    // The four addHeading() calls in this method pair by order with the four texts in
    // retranslate(). Adding or moving a section means changing that list too.
    addHeading(column);
    auto* gridHost = new QWidget;
    m_grid = new ResponsiveGrid(gridHost, {.breakpoint = 500, .wideColumns = 4, .wideRatio = 1.2, .narrowColumns = 2,
                                           .narrowRatio = 1.1, .spacing = 12});
    m_grid->setContentsMargins(0, 0, 0, 0);
    for (const PartnerType& type : partnerTypes()) {
        auto* card = new OnboardingChoiceCard(type.key, type.icon, kAccent, gridHost);
        // A type that came by the route but is not in the table selects no card.
        card->setSelected(type.key == m_type);
        connect(card, &OnboardingChoiceCard::clicked, this, &PartnerOnboardingScreen::choosePartnerType);
        m_grid->addWidget(card);
        // Kept only for lookup and selection; the cards belong to gridHost.
        m_typeCards.push_back(card);
    }
    column->addWidget(gridHost);

    addHeading(column);
    // The fields marked required, this one and phone, are the same two that submit() passes to
    // submitForm(). Keep the two places in step.
    column->addWidget(addField(QStringLiteral("name"), {.required = true}));
    column->addWidget(addField(QStringLiteral("contact_person"), {}));
    // The dialling code shown as the prefix is sent separately as phone_code in fieldMap(), so a
    // change here needs one there.
    column->addWidget(onboardingPair(
        addField(QStringLiteral("phone"), {.prefix = QStringLiteral("+967 "), .required = true, .keyboard = OnboardingKeyboard::phone}),
        addField(QStringLiteral("email"), {.keyboard = OnboardingKeyboard::email})));
    column->addWidget(addField(QStringLiteral("password"), {.hidden = true}));
    m_logo = new OnboardingLogoBox;
    column->addWidget(m_logo);

    addHeading(column);
    column->addWidget(buildGeography());
    column->addWidget(onboardingPair(addField(QStringLiteral("street_address"), {.lines = 2}),
                                     addField(QStringLiteral("address"), {.lines = 2})));
    m_gps = new OnboardingGpsRow(kAccent);
    column->addWidget(m_gps);

    addHeading(column);
    // Builds a row with the label taking the spare width, and hands the label and switch back
    // through the reference parameters, so the members are set only once this has run. The label
    // stays empty until retranslate().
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
    // Set before the connection is made, as m_headquarters already holds this value and the
    // handler has nothing to add.
    m_hqSwitch->setChecked(m_headquarters);
    connect(m_hqSwitch, &ToggleSwitch::toggled, this, [this](bool on) { m_headquarters = on; });
    m_deliveryRow = switchRow(m_deliveryLabel, m_deliverySwitch);
    column->addWidget(m_deliveryRow);
    connect(m_deliverySwitch, &ToggleSwitch::toggled, this, [this](bool on) { m_delivery = on; });
    // Needed here as well as in choosePartnerType(), because a form opened for a hospital, for
    // example, must start without the row.
    m_deliveryRow->setVisible(showsDeliveryRow());
    column->addWidget(addField(QStringLiteral("api_endpoint"), {.keyboard = OnboardingKeyboard::url}));

    column->addSpacing(8);
    m_submit = new OnboardingSubmitButton(QStringLiteral("verified_user"), kAccent);
    // The returned task is dropped on purpose: a QCoro coroutine starts at once and runs on
    // without its handle.
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    column->addWidget(m_submit);
    column->addStretch(1);
}

void PartnerOnboardingScreen::retranslate() {
    m_bar->setTitle(tr2("Register B2B Partner Node", "تسجيل شريك بالشبكة B2B"));
    setHeadingTexts({
        tr2("1. Ecosystem Classification", "1. التصنيف المعماري للشريك"),
        tr2("2. Corporate Identity", "2. الهوية التجارية وبيانات الاتصال"),
        tr2("3. Geographic Territory & Geofencing", "3. النطاق الجغرافي والربط المكاني"),
        tr2("4. Digital Operations & APIs", "4. العمليات الرقمية والربط"),
    });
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
    // Each key must be one that buildLayout() gave to addField(), since the result of field() is
    // used straight away.
    for (const auto& [key, texts] : labels) field(QString::fromLatin1(key))->setLabel(tr2(texts.first, texts.second));
    m_logo->setPlaceholder(tr2("Upload Partner Logo", "رفع شعار الشركة"));
    m_gps->setPlaceholder(tr2("Acquire GPS Coordinates", "التقاط الإحداثيات لتفعيل الملاحة"));
    m_hqLabel->setText(tr2("Is Master Headquarters", "تخصيص كمركز رئيسي (Headquarters)"));
    m_deliveryLabel->setText(tr2("Offers Home Delivery", "توفير خدمة التوصيل المنزلي"));
    // The visible text is in a separate label, so the switch needs a name of its own for screen
    // readers. It is copied from the label and therefore must follow the setText() calls.
    m_hqSwitch->setAccessibleName(m_hqLabel->text());
    m_deliverySwitch->setAccessibleName(m_deliveryLabel->text());
    m_submit->setLabel(tr2("REGISTER B2B INTEGRATION NODE", "تأكيد التسجيل وتوليد الحساب"));
}

// Going from pharmacy to hospital turns delivery off and hides its row, and going back shows the
// switch off. Going from pharmacy to laboratory keeps the choice.
void PartnerOnboardingScreen::choosePartnerType(const QString& key) {
    m_type = key;
    // Only the two types that show the switch can keep it on.
    if (!partnerTypeDelivers(key)) {
        m_delivery = false;
        // m_delivery is already cleared, so the toggled() handler need not run for this change.
        const QSignalBlocker quiet(m_deliverySwitch);
        m_deliverySwitch->setChecked(false);
    }
    // Updating all cards, not just the clicked one, clears the previous selection.
    for (OnboardingChoiceCard* card : m_typeCards) card->setSelected(card->key() == m_type);
    m_deliveryRow->setVisible(showsDeliveryRow());
}

// Optional fields left blank are still sent, as empty strings. The logo is not part of this map.
Json PartnerOnboardingScreen::fieldMap() const {
    // Trims the ends of the input, so a name of spaces only becomes empty.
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
    // Not trimmed like the others, because spaces at either end may be part of a password.
    map["password"] = field(QStringLiteral("password"))->text().toStdString();
    // Can be true only for a type that shows the switch, as choosePartnerType() clears it for the
    // rest.
    map["offers_home_delivery"] = m_delivery;
    map["is_headquarters"] = m_headquarters;
    map["api_endpoint"] = text("api_endpoint");
    putGeography(map);
    return map;
}

QCoro::Task<void> PartnerOnboardingScreen::submit() {
    return submitForm({field(QStringLiteral("name")), field(QStringLiteral("phone"))},
                      &DistributorController::onboardPartner);
}

// Without a type in the query the form opens as pharmacy. A type outside the table is kept as it
// came: no card is selected, the delivery row is hidden, and it goes out as partner_type unless a
// card is clicked.
TRELLON_ROUTE("/distributor/onboard/partner", [](const RouteArgs& args) {
    return new PartnerOnboardingScreen(args.queryValue(QStringLiteral("type"), QStringLiteral("pharmacy")));
});
