/*
 * Lays out one form for two kinds of facility, with shared fields on top and a people section for
 * each kind, of which one is visible. The kind in m_kind drives the selected card, the visible
 * section, the keys fieldMap writes and the fields submit requires. Widgets are built once by
 * buildLayout and get their wording from retranslate, which therefore needs them all to exist.
 * Fields are tied together by string keys: the same key adds a field, labels it and reads it for
 * the request.
 */
#include "features/distribution/ui/clinic_onboarding_screen.h"

#include "core/l10n/bilingual.h"
#include "core/settings/app_settings.h"
#include "core/theme/app_theme.h"
#include "core/theme/text_styles.h"
#include "features/distribution/data/medical_specialty_catalog.h"
#include "features/distribution/ui/brand_swatch_picker.h"
#include "features/distribution/ui/distribution_icons.h"
#include "features/distribution/ui/onboarding_choice_card.h"
#include "features/distribution/state/distributor_controller.h"
#include "features/distribution/ui/onboarding_form_layout.h"
#include "features/distribution/ui/onboarding_gps_row.h"
#include "features/distribution/ui/onboarding_logo_box.h"
#include "features/distribution/ui/onboarding_submit_button.h"
#include "shell/router/app_routes.h"
#include "shell/ui/app_bar.h"
#include "shell/ui/geography/geography_selector.h"
#include "shell/ui/icons.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using Json = nlohmann::ordered_json;

// Surrounding spaces are dropped, so a field holding only blanks gives an empty string.
std::string clinicOnboardingTrimmed(const OnboardingField* field) { return field->text().trimmed().toStdString(); }

}  // namespace

// The table is copied from the catalogue on the first call and kept for the life of the program,
// so the returned reference stays valid. Only labels are changed on the copy; the keys that go
// into the request stay those of the catalogue.
const SpecialtyMap& onboardingSpecialtyTable() {
    static const SpecialtyMap table = [] {
        SpecialtyMap own = medicalSpecialtyCatalog();
        for (SpecialtyEntry& entry : own) {
            if (entry.key == QLatin1String("endocrinology"))
                entry.label = QStringLiteral("Endocrinology & Metabolism / الغدد الصماء");
            else if (entry.key == QLatin1String("psychiatry"))
                entry.label = QStringLiteral("Psychiatry & Mental Health / الطب النفسي");
            else if (entry.key == QLatin1String("physiotherapy_rehab"))
                entry.label = QStringLiteral("Physiotherapy & Rehab / العلاج الطبيعي");
        }
        return own;
    }();
    return table;
}

ClinicOnboardingScreen::ClinicOnboardingScreen(QWidget* parent) : OnboardingFormPage(parent) {
    setObjectName(QStringLiteral("ClinicOnboardingScreen"));
    // The default key is turned into its label before the layout is built, because retranslate
    // shows m_specialtyLabel and does not look it up itself.
    m_specialtyLabel = specialtyLabelFor(onboardingSpecialtyTable(), m_specialtyKey);
    buildLayout();
    finishSetup();
}

ClinicOnboardingScreen::~ClinicOnboardingScreen() = default;

// Gives nullptr for an unknown kind. retranslate uses the result for both kinds without a test, so
// buildLayout must have made both cards first.
OnboardingChoiceCard* ClinicOnboardingScreen::kindCard(const QString& kind) const {
    for (OnboardingChoiceCard* card : m_kindCards)
        if (card->key() == kind) return card;
    return nullptr;
}

// Adds the widgets from top to bottom. The order of the headings matters: retranslate passes their
// texts as a plain list without keys, so the six headings made here must follow the same sequence
// as the six texts there. A heading added or moved here needs the same change in that list.
void ClinicOnboardingScreen::buildLayout() {
    QVBoxLayout* column = buildFormColumn();
    auto heading = [&](bool divider = true) { addHeading(column, divider); };

    heading(false);
    auto* kinds = new QHBoxLayout;
    kinds->setSpacing(12);
    for (const auto& [kind, icon] : {std::pair{FacilityKind::clinic, QStringLiteral("medical_services")},
                                     std::pair{FacilityKind::hospital, QStringLiteral("local_hospital")}}) {
        auto* card = new OnboardingChoiceCard(kind, icon, kAccent);
        card->setSelected(kind == m_kind);
        connect(card, &OnboardingChoiceCard::clicked, this, &ClinicOnboardingScreen::setFacilityKind);
        // Equal stretch gives the two cards the same share of the row.
        kinds->addWidget(card, 1);
        m_kindCards.push_back(card);
    }
    column->addLayout(kinds);

    heading();
    const QString tenantDomain = AppSettings::instance().tenantDomain();
    column->addWidget(addField(QStringLiteral("name"), {.required = true}));
    // The prefix belongs to the field's look; fieldMap sends the country code under its own key,
    // "phone_code", and the two must be changed together.
    auto* phone = addField(QStringLiteral("phone"),
                           {.prefix = QStringLiteral("+967 "), .required = true, .keyboard = OnboardingKeyboard::phone});
    auto* email = addField(QStringLiteral("email"), {.keyboard = OnboardingKeyboard::email});
    column->addWidget(onboardingPair(phone, email));
    // The suffix shows the tenant domain with one leading dot: "x.y" becomes ".x.y", while ".x.y"
    // is used as it is. Only the typed part is read by fieldMap.
    column->addWidget(addField(QStringLiteral("subdomain"),
                               {.suffix = tenantDomain.startsWith(QLatin1Char('.')) ? tenantDomain
                                                                                    : QStringLiteral(".") + tenantDomain}));
    column->addWidget(addField(QStringLiteral("password"), {.hidden = true}));

    m_colorCaption = new QLabel;
    m_colorCaption->setFont(appFont(13, 700));
    column->addWidget(m_colorCaption);
    m_swatches = new BrandSwatchPicker;
    column->addWidget(m_swatches);
    m_logo = new OnboardingLogoBox;
    column->addWidget(m_logo);

    heading();
    column->addWidget(buildGeography());
    column->addWidget(addField(QStringLiteral("address"), {.lines = 2}));
    m_gps = new OnboardingGpsRow(kAccent);
    column->addWidget(m_gps);

    // The clinic's people.
    m_clinicSection = new QWidget;
    // Both people sections are built up front, whatever the kind, so field() can find the keys of
    // either one and a change of kind only has to show one and hide the other.
    auto* clinic = new QVBoxLayout(m_clinicSection);
    clinic->setContentsMargins(0, 0, 0, 0);
    clinic->setSpacing(14);
    addHeading(clinic);
    clinic->addWidget(onboardingPair(addField(QStringLiteral("doc_first_name"), {.required = true}),
                                     addField(QStringLiteral("doc_last_name"), {})));
    m_specialtyBox = new QPushButton;
    m_specialtyBox->setObjectName(QStringLiteral("SpecialtyBox"));
    m_specialtyBox->setCursor(Qt::PointingHandCursor);
    m_specialtyBox->setMinimumHeight(64);
    m_specialtyBox->setStyleSheet(QStringLiteral("QPushButton#SpecialtyBox { background: %1; border: 1px solid %2;"
                                                 " border-radius: 12px; text-align: left; }")
                                      .arg(appTheme().colors.surfaceContainerHighest.name(),
                                           appTheme().colors.outlineVariant.name()));
    auto* specialtyRow = new QHBoxLayout(m_specialtyBox);
    specialtyRow->setContentsMargins(14, 8, 14, 8);
    auto* specialtyTexts = new QVBoxLayout;
    specialtyTexts->setSpacing(2);
    m_specialtyCaption = new QLabel;
    m_specialtyCaption->setFont(appFont(12, 600));
    m_specialtyValue = new QLabel;
    m_specialtyValue->setFont(appFont(14, 700));
    m_specialtyValue->setMinimumWidth(40);
    // With the Ignored policy the label's text does not count towards the width, so a long
    // specialty name cannot stretch the form; the minimum of 40 px keeps the label from vanishing.
    m_specialtyValue->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    specialtyTexts->addWidget(m_specialtyCaption);
    specialtyTexts->addWidget(m_specialtyValue);
    specialtyRow->addLayout(specialtyTexts, 1);
    auto* drop = new QLabel;
    drop->setPixmap(kitPixmap(KitIcon::chevronDown, appTheme().colors.onSurfaceVariant, 22));
    specialtyRow->addWidget(drop);
    // Mouse events pass through the labels to the button beneath them, so a click on the text or
    // the arrow opens the picker too.
    for (QLabel* l : {m_specialtyCaption, m_specialtyValue, drop}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The returned task is dropped here. A QCoro task starts at once and runs on without its
    // handle, so nothing has to wait for it.
    connect(m_specialtyBox, &QPushButton::clicked, this, [this] { openSpecialtyPicker(); });
    clinic->addWidget(m_specialtyBox);
    clinic->addWidget(onboardingPair(addField(QStringLiteral("experience_years"), {.keyboard = OnboardingKeyboard::number}),
                                     addField(QStringLiteral("consultation_fee"), {.keyboard = OnboardingKeyboard::number})));
    // The fee starts at 5000 and is sent as such unless it is edited. The lookup works by key, so
    // it has to come after the addField call above.
    field(QStringLiteral("consultation_fee"))->setText(QStringLiteral("5000"));
    clinic->addWidget(addField(QStringLiteral("bio"), {.lines = 3}));
    addHeading(clinic);
    clinic->addWidget(onboardingPair(addField(QStringLiteral("rec_first_name"), {}),
                                     addField(QStringLiteral("rec_username"), {})));
    clinic->addWidget(addField(QStringLiteral("rec_password"), {.hidden = true}));
    column->addWidget(m_clinicSection);

    // The hospital's director.
    m_hospitalSection = new QWidget;
    auto* hospital = new QVBoxLayout(m_hospitalSection);
    hospital->setContentsMargins(0, 0, 0, 0);
    hospital->setSpacing(14);
    addHeading(hospital);
    hospital->addWidget(addField(QStringLiteral("director_name"), {.required = true}));
    m_hospitalNote = new QLabel;
    m_hospitalNote->setWordWrap(true);
    m_hospitalNote->setFont(appFont(12, 400));
    m_hospitalNote->setStyleSheet(QStringLiteral("color: %1;").arg(appTheme().colors.onSurfaceVariant.name()));
    hospital->addWidget(m_hospitalNote);
    column->addWidget(m_hospitalSection);
    // Hidden to match the initial value of m_kind, which is clinic; setFacilityKind has not run at
    // this point.
    m_hospitalSection->hide();

    column->addSpacing(8);
    m_submit = new OnboardingSubmitButton(QStringLiteral("rocket_launch"), kAccent);
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    column->addWidget(m_submit);
    column->addStretch(1);
}

// Sets every text of the form again from the current language. It also runs after a specialty is
// picked, so it must be repeatable and must leave what was typed alone: it writes labels and
// placeholders, never a field's value.
void ClinicOnboardingScreen::retranslate() {
    m_bar->setTitle(tr2("Provision SaaS Tenant Node", "تجهيز بيئة عمل سحابية للمنشأة"));
    // Matched to the headings by position. The last text starts with "4." although it is sixth,
    // since the hospital section takes the place of the two clinic headings and follows directly
    // after part 3.
    setHeadingTexts({
        tr2("1. Architecture & Type", "1. التصنيف المعماري للمنشأة"),
        tr2("2. Corporate Identity", "2. الهوية التجارية وبيانات التواصل"),
        tr2("3. Geographic Territory & Geofencing", "3. النطاق الجغرافي والربط المكاني"),
        tr2("4. Clinical Blueprint", "4. الهيكل السريري (الطبيب)"),
        tr2("5. Front-Desk OS Setup (Optional)", "5. أتمتة مكتب الاستقبال (اختياري)"),
        tr2("4. Executive Administration", "4. الإدارة العليا للمستشفى"),
    });
    kindCard(FacilityKind::clinic)->setTexts(tr2("Solo / Poly Clinic", "عيادة مجمع طبي"),
                                            tr2("Doctor & Reception", "طبيب ومكتب استقبال"));
    kindCard(FacilityKind::hospital)->setTexts(tr2("Surgical Hospital", "مستشفى متكامل"),
                                              tr2("Full Dept Administration", "إدارة عليا وأقسام"));
    // Each key must equal one passed to addField in buildLayout, since the loop below uses the
    // field it finds without a test. The hidden section's fields are labelled too, so a switch of
    // kind needs no new translation.
    const std::pair<const char*, std::pair<QString, QString>> labels[] = {
        {"name", {"Facility Brand Name *", "اسم المنشأة الطبية *"}},
        {"phone", {"Master Phone (Login ID) *", "هاتف المالك (اسم الدخول) *"}},
        {"email", {"Official Email", "البريد الإلكتروني"}},
        {"subdomain", {"Custom Subdomain", "النطاق الفرعي (Subdomain)"}},
        {"password", {"Master Password (Leave blank for auto-generate)", "كلمة المرور (اتركه فارغاً للتوليد التلقائي)"}},
        {"address", {"Detailed Address", "العنوان التفصيلي"}},
        {"doc_first_name", {"Doctor First Name *", "اسم الطبيب الأول *"}},
        {"doc_last_name", {"Last Name", "لقب الطبيب"}},
        {"experience_years", {"Experience (Yrs)", "سنوات الخبرة"}},
        {"consultation_fee", {"Consult Fee (YER)", "رسوم المعاينة"}},
        {"bio", {"Clinical Biography", "النبذة السريرية للطبيب"}},
        {"rec_first_name", {"Receptionist Name", "اسم الاستقبال"}},
        {"rec_username", {"Username", "اسم المستخدم (للدخول)"}},
        {"rec_password", {"Reception Password", "كلمة مرور الاستقبال"}},
        {"director_name", {"Hospital Director Name *", "اسم مدير المستشفى *"}},
    };
    for (const auto& [key, texts] : labels) field(QString::fromLatin1(key))->setLabel(tr2(texts.first, texts.second));
    m_colorCaption->setText(tr2("Primary Brand Color:", "اللون الأساسي للعلامة التجارية:"));
    m_logo->setPlaceholder(tr2("Upload Facility Logo", "رفع شعار المنشأة"));
    m_gps->setPlaceholder(tr2("Acquire GPS Coordinates", "التقاط الإحداثيات لتفعيل الملاحة"));
    m_specialtyCaption->setText(tr2("Primary Medical Specialty *", "التخصص الطبي الرئيسي *"));
    m_specialtyValue->setText(m_specialtyLabel);
    // The button has no text of its own, only child labels, so a screen reader gets the caption
    // and the chosen specialty from here.
    m_specialtyBox->setAccessibleName(m_specialtyCaption->text() + QLatin1Char(' ') + m_specialtyLabel);
    m_hospitalNote->setText(tr2("The system will generate an isolated Hospital Admin account automatically.",
                                "سيقوم النظام بإنشاء حساب إداري \"Hospital Admin\" للمستشفى تلقائياً."));
    m_submit->setLabel(tr2("PROVISION CLOUD TENANT", "تهيئة البنية واعتماد الحساب"));
}

void ClinicOnboardingScreen::setFacilityKind(const QString& kind) {
    // Anything other than "hospital" counts as clinic. m_kind therefore holds one of the two
    // values, and code that tests for clinic may treat the other branch as hospital.
    m_kind = kind == FacilityKind::hospital ? FacilityKind::hospital : FacilityKind::clinic;
    for (OnboardingChoiceCard* card : m_kindCards) card->setSelected(card->key() == m_kind);
    // What was typed into the hidden section stays in its fields for a switch back.
    m_clinicSection->setVisible(m_kind == FacilityKind::clinic);
    m_hospitalSection->setVisible(m_kind == FacilityKind::hospital);
}

// Waits for a choice without blocking the interface, then takes over key and label. A picker
// closed without a choice leaves both as they were.
QCoro::Task<void> ClinicOnboardingScreen::openSpecialtyPicker() {
    // The screen can be destroyed while the picker is open. The guarded pointer turns null in that
    // case, so it is tested after the wait and before any member is touched.
    QPointer<ClinicOnboardingScreen> self(this);
    const std::optional<SpecialtyEntry> chosen =
        co_await ::openSpecialtyPicker(this, onboardingSpecialtyTable(), isArabic(),
                                       QStringLiteral("Search clinical specialties..."));
    if (!self || !chosen) co_return;
    // The key is what gets sent and the label is what gets shown, so they have to change together.
    m_specialtyKey = chosen->key;
    m_specialtyLabel = chosen->label;
    retranslate();
}

// Collects the request body from the current state of the widgets. Values read from text fields go
// in as strings, numbers included: an untouched fee is "5000", not 5000. A field left blank is
// sent as an empty string, not left out.
Json ClinicOnboardingScreen::fieldMap() const {
    auto text = [this](const char* key) { return clinicOnboardingTrimmed(field(QString::fromLatin1(key))); };
    Json map = Json::object();
    map["facility_type"] = m_kind.toStdString();
    map["name"] = text("name");
    map["phone"] = text("phone");
    map["phone_code"] = "+967";
    map["email"] = text("email");
    map["subdomain"] = text("subdomain");
    map["address"] = text("address");
    // Read without trimming, because spaces at either end may be part of the password.
    map["password"] = field(QStringLiteral("password"))->text().toStdString();
    map["primary_color"] = m_swatches->color().toStdString();
    map["gps_coordinates"] = m_gps->coordinates().toStdString();
    putGeography(map);
    // Only the visible section is sent. Text typed for a clinic before a switch to hospital stays
    // in its fields but does not reach the request.
    if (m_kind == FacilityKind::clinic) {
        map["doc_first_name"] = text("doc_first_name");
        map["doc_last_name"] = text("doc_last_name");
        map["specialization"] = m_specialtyKey.toStdString();
        for (const char* key : {"experience_years", "consultation_fee", "bio", "rec_first_name", "rec_username",
                                "rec_password"})
            map[key] = text(key);
    } else {
        map["director_name"] = text("director_name");
    }
    return map;
}

// Passes on the fields that must be filled, which depend on the kind: name and phone in both
// cases, then the doctor's first name for a clinic or the director's name for a hospital. The
// hidden section's field is left out, as the user could not see what is missing.
QCoro::Task<void> ClinicOnboardingScreen::submit() {
    return submitForm({field(QStringLiteral("name")), field(QStringLiteral("phone")),
                       field(m_kind == FacilityKind::clinic ? QStringLiteral("doc_first_name")
                                                            : QStringLiteral("director_name"))},
                      &DistributorController::onboardClinic);
}

// The screen is created without a parent, so the code that receives it has to take care of its
// lifetime.
TRELLON_ROUTE("/distributor/onboard/clinic", [](const RouteArgs&) { return new ClinicOnboardingScreen; });
