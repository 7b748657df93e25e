#include "features/partners/ui/tenant_deploy_screen.h"

#include "core/l10n/bilingual.h"
#include "core/platform/file_open_dialog.h"
#include "core/platform/geolocation.h"
#include "core/settings/app_settings.h"
#include "core/theme/app_theme.h"
#include "core/theme/color_scheme.h"
#include "core/theme/text_styles.h"
#include "features/distribution/data/brand_color_palette.h"
#include "features/distribution/data/medical_specialty_catalog.h"
#include "features/distribution/ui/brand_swatch_picker.h"
#include "features/distribution/ui/onboarding_gps_row.h"
#include "features/distribution/ui/onboarding_heading.h"
#include "features/distribution/ui/onboarding_logo_box.h"
#include "features/distribution/ui/onboarding_submit_button.h"
#include "features/partners/state/turnkey_entry.h"
#include "features/partners/ui/tenant_deploy_success_dialog.h"
#include "features/partners/ui/turnkey_icons.h"
#include "features/partners/ui/turnkey_look.h"
#include "shell/auth/auth_controller.h"
#include "shell/router/app_router.h"
#include "shell/router/app_routes.h"
#include "shell/router/leave_guard.h"
#include "shell/ui/app_bar.h"
#include "shell/ui/chip.h"
#include "shell/ui/clinical_field_picker_sheet.h"
#include "shell/ui/external_links.h"
#include "shell/ui/flow_layout.h"
#include "shell/ui/form_field.h"
#include "shell/ui/geography/geography_selector.h"
#include "shell/ui/progress_ring.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

TRELLON_ROUTE("/b2b/deploy/:type", [](const RouteArgs& a) { return new TenantDeployScreen(a.param("type")); });

namespace {

const QColor tenantDeployAmber(0xF5, 0x9E, 0x0B);

}  // namespace

TenantDeployScreen::TenantDeployScreen(QString type, QWidget* parent)
    : Page(parent),
      m_kind(deploymentKindOf(type)),
      m_accent(m_kind == DeploymentKind::hospital ? turnkey_look::kHospitalBlue : AppColors::successGreen) {
    setObjectName(QStringLiteral("TenantDeployScreen"));
    m_turnkey = turnkeyEntry();
    m_specialtyName = specialtyLabelFor(medicalSpecialtyCatalog(), m_specialtyKey);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_bar = new AppBar;
    m_bar->setBackVisible(true);
    layout->addWidget(m_bar);
    auto* scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* outer = new QWidget;
    auto* outerRow = new QHBoxLayout(outer);
    outerRow->setContentsMargins(0, 0, 0, 0);
    auto* form = new QWidget;
    form->setObjectName(QStringLiteral("DeployForm"));
    form->setMaximumWidth(820);
    // The form grows with the window up to its widest, then stays centred.
    outerRow->addStretch(1);
    outerRow->addWidget(form, 100);
    outerRow->addStretch(1);
    auto* column = new QVBoxLayout(form);
    column->setContentsMargins(20, 20, 20, 32);
    column->setSpacing(14);
    scroll->setWidget(outer);
    layout->addWidget(scroll, 1);

    m_billing = new QFrame;
    m_billing->setObjectName(QStringLiteral("BillingNotice"));
    m_billing->setStyleSheet(QStringLiteral("QFrame#BillingNotice { background: #FEF3C7; border: 1px solid %1; border-radius: 12px; }")
                                 .arg(tenantDeployAmber.name()));
    auto* billingRow = new QHBoxLayout(m_billing);
    billingRow->setContentsMargins(14, 12, 14, 12);
    m_billingText = new QLabel;
    m_billingText->setWordWrap(true);
    m_billingText->setFont(appFont(13, 600));
    m_billingText->setStyleSheet(QStringLiteral("color: #92400E; border: none;"));
    billingRow->addWidget(m_billingText);
    column->addWidget(m_billing);

    addHeading(column);
    addField(column, QStringLiteral("BrandName"), {.required = true});
    QVBoxLayout* phoneColumn = nullptr;
    QVBoxLayout* subdomainColumn = addPair(column, &phoneColumn);
    addField(subdomainColumn, QStringLiteral("Subdomain"), {.suffix = turnkey_look::tenantDomain(), .keyboard = OnboardingKeyboard::url});
    addField(phoneColumn, QStringLiteral("OfficialPhone"), {.required = true, .keyboard = OnboardingKeyboard::phone});
    m_colorLabel = new QLabel;
    m_colorLabel->setFont(appFont(13, 700));
    column->addWidget(m_colorLabel);
    m_swatches = new BrandSwatchPicker;
    column->addWidget(m_swatches);
    m_logoBox = new OnboardingLogoBox;
    m_logoBox->setObjectName(QStringLiteral("LogoBox"));
    column->addWidget(m_logoBox);

    addHeading(column);
    m_geography = new GeographySelector({.onGovernorateChanged = [this](std::optional<int> id) { m_governorate = id; },
                                         .onRegionChanged = [this](std::optional<int> id) { m_region = id; },
                                         .onSubRegionChanged = [this](std::optional<int> id) { m_subRegion = id; }});
    column->addWidget(m_geography);
    addField(column, QStringLiteral("StreetAddress"), {.lines = 2});
    m_gpsRow = new OnboardingGpsRow(m_accent);
    column->addWidget(m_gpsRow);

    addHeading(column);
    buildPeople(column);

    m_submit = new OnboardingSubmitButton(QStringLiteral("rocket_launch"), m_accent);
    m_submit->setObjectName(QStringLiteral("DeploySubmit"));
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    column->addSpacing(8);
    column->addWidget(m_submit);
    column->addStretch(1);

    // While the deployment runs, the only copy of the owner's password is on its way back to this form.
    new LeaveGuard(
        this, [this] { return !m_submitting && !m_turnkey->state().newCredentials; },
        LeaveGuard::oneTimeCredentials);
    connect(m_turnkey.get(), &TurnkeyController::stateChanged, this, [this] { refreshSubmit(); });
    connect(&currentRoleEntry(), &CurrentRoleEntry::changed, this, [this] { retranslate(); });
    retranslate();
    refreshSubmit();
    // The capture starts as the form opens, before the first input.
    QTimer::singleShot(0, this, [this] { acquireGpsCoordinates(); });
}

TenantDeployScreen::~TenantDeployScreen() = default;

QLabel* TenantDeployScreen::addHeading(QVBoxLayout* into) {
    QLabel* heading = addOnboardingHeading(into);
    heading->setStyleSheet(QStringLiteral("color: %1;").arg(m_accent.name()));
    m_headings.append(heading);
    return heading;
}

OnboardingField* TenantDeployScreen::addField(QVBoxLayout* into, const QString& objectName, OnboardingFieldOptions options) {
    const bool required = options.required;
    OnboardingField* field = buildOnboardingField(nullptr, std::move(options));
    field->setObjectName(objectName + QStringLiteral("Field"));
    if (field->lineEdit()) field->lineEdit()->setObjectName(objectName);
    if (field->textEdit()) field->textEdit()->setObjectName(objectName);
    into->addWidget(field);
    m_fieldByName.insert(objectName, field);
    if (required) m_required.append(field);
    return field;
}

QVBoxLayout* TenantDeployScreen::addPair(QVBoxLayout* into, QVBoxLayout** second) {
    auto* row = new QHBoxLayout;
    row->setSpacing(12);
    auto* first = new QVBoxLayout;
    *second = new QVBoxLayout;
    row->addLayout(first, 1);
    row->addLayout(*second, 1);
    into->addLayout(row);
    return first;
}

void TenantDeployScreen::buildPeople(QVBoxLayout* into) {
    if (isHospital()) {
        QVBoxLayout* email = nullptr;
        QVBoxLayout* director = addPair(into, &email);
        addField(director, QStringLiteral("DirectorName"), {.required = true});
        addField(email, QStringLiteral("OfficialEmail"), {.keyboard = OnboardingKeyboard::email});
        return;
    }
    QVBoxLayout* last = nullptr;
    QVBoxLayout* first = addPair(into, &last);
    addField(first, QStringLiteral("DoctorFirstName"), {.required = true});
    addField(last, QStringLiteral("DoctorLastName"), {.required = true});
    addField(into, QStringLiteral("FullNameAr"), {});

    m_specialtyTile = new QPushButton;
    m_specialtyTile->setObjectName(QStringLiteral("SpecialtyTile"));
    m_specialtyTile->setMinimumHeight(64);
    m_specialtyTile->setCursor(Qt::PointingHandCursor);
    m_specialtyTile->setStyleSheet(QStringLiteral("QPushButton#SpecialtyTile { background: %1; border: 1px solid %2; border-radius: 12px; }")
                                       .arg(appTheme().colors.surfaceContainerLow.name(), appTheme().colors.outlineVariant.name()));
    auto* tileRow = new QHBoxLayout(m_specialtyTile);
    tileRow->setContentsMargins(14, 8, 14, 8);
    auto* tileTexts = new QVBoxLayout;
    m_specialtyCaption = new QLabel;
    m_specialtyCaption->setFont(appFont(12, 600));
    m_specialtyCaption->setStyleSheet(QStringLiteral("color: #64748B; background: transparent;"));
    m_specialtyLabel = new QLabel;
    m_specialtyLabel->setObjectName(QStringLiteral("SpecialtyLabel"));
    m_specialtyLabel->setFont(appFont(15, 700));
    m_specialtyLabel->setStyleSheet(QStringLiteral("background: transparent;"));
    tileTexts->addWidget(m_specialtyCaption);
    tileTexts->addWidget(m_specialtyLabel);
    tileRow->addLayout(tileTexts, 1);
    auto* arrow = new QLabel;
    arrow->setPixmap(turnkeyPixmap(QStringLiteral("arrow_drop_down"), 24, appTheme().colors.onSurfaceVariant));
    arrow->setStyleSheet(QStringLiteral("background: transparent;"));
    tileRow->addWidget(arrow);
    for (QWidget* w : {static_cast<QWidget*>(m_specialtyCaption), static_cast<QWidget*>(m_specialtyLabel), static_cast<QWidget*>(arrow)}) {
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    connect(m_specialtyTile, &QPushButton::clicked, this, [this] { openSpecialtyPicker(); });
    into->addWidget(m_specialtyTile);

    QLineEdit* subs = addField(into, QStringLiteral("SubSpecialties"), {})->lineEdit();
    connect(subs, &QLineEdit::textChanged, this, [this] { buildSubSpecialtyChips(); });
    m_chipHost = new QWidget;
    m_chipHost->setObjectName(QStringLiteral("SubSpecialtyChips"));
    new FlowLayout(m_chipHost, 8);
    into->addWidget(m_chipHost);
    buildSubSpecialtyChips();

    QVBoxLayout* fee = nullptr;
    QVBoxLayout* years = addPair(into, &fee);
    addField(years, QStringLiteral("ExperienceYears"), {.keyboard = OnboardingKeyboard::number});
    addField(fee, QStringLiteral("ConsultationFee"), {.keyboard = OnboardingKeyboard::number})->setText(QStringLiteral("5000"));
    addField(into, QStringLiteral("Biography"), {.lines = 3});
    addHeading(into);
    QVBoxLayout* username = nullptr;
    QVBoxLayout* name = addPair(into, &username);
    addField(name, QStringLiteral("ReceptionistName"), {});
    addField(username, QStringLiteral("ReceptionistUsername"), {.keyboard = OnboardingKeyboard::phone});
    addField(into, QStringLiteral("ReceptionistPassword"), {.hidden = true});
}

void TenantDeployScreen::setLabel(const QString& objectName, const QString& english, const QString& arabic) {
    if (OnboardingField* field = m_fieldByName.value(objectName)) field->setLabel(tr2(english, arabic));
}

void TenantDeployScreen::retranslate() {
    m_bar->setTitle(isHospital() ? tr2("Deploy Hospital Infrastructure", "نشر بنية مستشفى متكامل")
                                 : tr2("Deploy Solo Doctor Clinic", "نشر عيادة طبيب مستقلة"));
    const bool billed = isBilledRole(currentRoleEntry().value());
    m_billing->setVisible(billed);
    m_billingText->setText(tr2(QStringLiteral("B2B Billing Notice: Clicking deploy will bill your active partner account $100 USD "
                                              "for provisioning this enterprise asset."),
                               QStringLiteral("تنبيه الفوترة: النقر على \"تهيئة ونشر\" سيقوم بخصم $100 من رصيد محفظتك المؤسسية كرسوم "
                                              "تجهيز بنية تحتية سحابية.")));
    const QStringList headings = {tr2("1. Facility Branding & Details", "1. تفاصيل وهوية المنشأة"),
                                  tr2("2. Territory Geofencing & GPS", "2. التحديد الجغرافي والربط"),
                                  tr2("3. Administrator & Clinical Profiles", "3. بيانات المالك والإدارة"),
                                  tr2("Front Desk Receptionist (Optional)", "أتمتة الاستقبال (صلاحيات اختيارية)")};
    for (int i = 0; i < m_headings.size() && i < headings.size(); ++i) m_headings[i]->setText(headings[i]);
    setLabel(QStringLiteral("BrandName"), QStringLiteral("Facility Brand Name *"), QStringLiteral("اسم المنشأة *"));
    setLabel(QStringLiteral("Subdomain"), QStringLiteral("Subdomain"), QStringLiteral("النطاق الفرعي"));
    setLabel(QStringLiteral("OfficialPhone"), QStringLiteral("Official Phone *"), QStringLiteral("رقم هاتف المنشأة *"));
    setLabel(QStringLiteral("StreetAddress"), QStringLiteral("Street Address"), QStringLiteral("العنوان التفصيلي"));
    setLabel(QStringLiteral("DirectorName"), QStringLiteral("Hospital Director Name *"), QStringLiteral("اسم مدير المستشفى *"));
    setLabel(QStringLiteral("OfficialEmail"), QStringLiteral("Official Email"), QStringLiteral("البريد الإلكتروني الرسمي"));
    setLabel(QStringLiteral("DoctorFirstName"), QStringLiteral("Doctor First Name *"), QStringLiteral("الاسم الأول للطبيب *"));
    setLabel(QStringLiteral("DoctorLastName"), QStringLiteral("Doctor Last Name *"), QStringLiteral("اللقب / العائلة *"));
    setLabel(QStringLiteral("FullNameAr"), QStringLiteral("Full Arabic Name"), QStringLiteral("الاسم الكامل بالعربية"));
    setLabel(QStringLiteral("SubSpecialties"), QStringLiteral("Sub-Specialties (Comma separated)"),
             QStringLiteral("التخصصات الدقيقة (مفصولة بفاصلة)"));
    setLabel(QStringLiteral("ExperienceYears"), QStringLiteral("Experience (Years)"), QStringLiteral("سنوات الخبرة"));
    setLabel(QStringLiteral("ConsultationFee"), QStringLiteral("Consultation Fee (YER)"), QStringLiteral("رسوم المعاينة (ريال)"));
    setLabel(QStringLiteral("Biography"), QStringLiteral("Professional Biography"), QStringLiteral("نبذة تعريفية للملف الطبي"));
    setLabel(QStringLiteral("ReceptionistName"), QStringLiteral("Receptionist Name"), QStringLiteral("اسم موظف الاستقبال"));
    setLabel(QStringLiteral("ReceptionistUsername"), QStringLiteral("Username (Phone)"), QStringLiteral("اسم المستخدم (رقم)"));
    setLabel(QStringLiteral("ReceptionistPassword"), QStringLiteral("Assign Password"), QStringLiteral("كلمة المرور"));
    m_colorLabel->setText(tr2("Primary Brand Color:", "اللون الأساسي للعلامة التجارية:"));
    if (m_specialtyCaption) {
        m_specialtyCaption->setText(tr2("Primary Medical Specialty *", "التخصص الطبي الرئيسي *"));
        m_specialtyLabel->setText(m_specialtyName);
    }
    m_submit->setLabel(billed ? tr2("PROVISION & BILL $100", "تهيئة البنية ونشر السيرفرات")
                              : tr2("PROVISION & DEPLOY TENANT", "تهيئة ونشر البنية التحتية"));
    m_logoBox->setPlaceholder(QStringLiteral("Upload Company Logo"));
    m_gpsRow->setPlaceholder(tr2("Acquire GPS Coordinates", "إحداثيات تحديد الموقع"));
    refreshSubmit();
}

void TenantDeployScreen::refreshSubmit() { m_submit->setBusy(m_turnkey->state().isSubmitting || m_submitting); }

QPushButton* TenantDeployScreen::submitButton() const { return m_submit; }
QString TenantDeployScreen::gpsText() const { return m_gpsRow->coordinates(); }
bool TenantDeployScreen::isLocating() const { return m_gpsRow->isLocating(); }
std::optional<QString> TenantDeployScreen::logoPath() const {
    return m_logoBox->logoPath().isEmpty() ? std::nullopt : std::optional<QString>(m_logoBox->logoPath());
}

QLineEdit* TenantDeployScreen::line(const QString& objectName) const { return findChild<QLineEdit*>(objectName); }
QPlainTextEdit* TenantDeployScreen::area(const QString& objectName) const { return findChild<QPlainTextEdit*>(objectName); }
bool TenantDeployScreen::showsBillingNotice() const { return !m_billing->isHidden(); }

TenantDeployValues TenantDeployScreen::values() const {
    const auto text = [this](const char* name) {
        const QLineEdit* edit = line(QString::fromLatin1(name));
        return edit ? edit->text() : QString();
    };
    const auto areaText = [this](const char* name) {
        const QPlainTextEdit* edit = area(QString::fromLatin1(name));
        return edit ? edit->toPlainText() : QString();
    };
    TenantDeployValues v;
    v.brandName = text("BrandName");
    v.subdomain = text("Subdomain");
    v.address = areaText("StreetAddress");
    v.phone = text("OfficialPhone");
    v.directorName = text("DirectorName");
    v.email = text("OfficialEmail");
    v.doctorFirstName = text("DoctorFirstName");
    v.doctorLastName = text("DoctorLastName");
    v.fullNameAr = text("FullNameAr");
    v.subSpecialties = text("SubSpecialties");
    v.experienceYears = text("ExperienceYears");
    v.consultationFee = text("ConsultationFee");
    v.bio = areaText("Biography");
    v.receptionistName = text("ReceptionistName");
    v.receptionistUsername = text("ReceptionistUsername");
    v.receptionistPassword = text("ReceptionistPassword");
    v.primaryColor = m_swatches->color();
    v.specialtyKey = m_specialtyKey;
    if (m_governorate) v.governorateId = *m_governorate;
    if (m_region) v.regionId = *m_region;
    if (m_subRegion) v.subRegionId = *m_subRegion;
    v.gpsText = gpsText();
    return v;
}
