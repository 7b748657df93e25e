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

QIcon tenantSwatchIcon(const QColor& color, bool chosen) {
    QPixmap pixmap(QSize(80, 80));
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    if (chosen) {
        p.setPen(QPen(color.darker(140), 3));
        p.setBrush(color);
        p.drawEllipse(QRectF(1.5, 1.5, 37, 37));
        p.drawPixmap(QPointF(10, 10), turnkeyPixmap(QStringLiteral("check"), 20, Qt::white));
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        p.drawEllipse(QRectF(2, 2, 36, 36));
    }
    return QIcon(pixmap);
}

}  // namespace

TenantDeployScreen::TenantDeployScreen(QString type, QWidget* parent)
    : Page(parent),
      m_kind(deploymentKindOf(type)),
      m_accent(m_kind == DeploymentKind::hospital ? turnkey_look::kHospitalBlue : AppColors::successGreen),
      m_color(defaultBrandColor()) {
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
    addLine(column, QStringLiteral("BrandName"), true);
    QVBoxLayout* phoneColumn = nullptr;
    QVBoxLayout* subdomainColumn = addPair(column, &phoneColumn);
    QLineEdit* subdomain = addLine(subdomainColumn, QStringLiteral("Subdomain"), false);
    // A left-to-right mark first: the domain reads left to right in Arabic too.
    auto* suffix = new QLabel(QChar(0x200E) + turnkey_look::tenantDomain(), subdomain);
    suffix->setObjectName(QStringLiteral("SubdomainSuffix"));
    suffix->setLayoutDirection(Qt::LeftToRight);
    suffix->setStyleSheet(QStringLiteral("color: #64748B; background: transparent;"));
    subdomain->setLayoutDirection(Qt::LeftToRight);
    auto* suffixAction = new QHBoxLayout(subdomain);
    suffixAction->setContentsMargins(0, 0, 10, 0);
    suffixAction->addStretch(1);
    suffixAction->addWidget(suffix);
    subdomain->setTextMargins(0, 0, suffix->sizeHint().width() + 12, 0);
    QLineEdit* phone = addLine(phoneColumn, QStringLiteral("OfficialPhone"), true);
    phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    buildSwatches(column);
    buildLogoBox(column);

    addHeading(column);
    m_geography = new GeographySelector({.onGovernorateChanged = [this](std::optional<int> id) { m_governorate = id; },
                                         .onRegionChanged = [this](std::optional<int> id) { m_region = id; },
                                         .onSubRegionChanged = [this](std::optional<int> id) { m_subRegion = id; }});
    column->addWidget(m_geography);
    addArea(column, QStringLiteral("StreetAddress"), 2);
    buildGpsRow(column);

    addHeading(column);
    buildPeople(column);

    m_submit = turnkey_look::filledButton(QStringLiteral("DeploySubmit"), QStringLiteral("rocket_launch"), m_accent, 60);
    m_submit->setFixedHeight(60);
    m_submitRing = new ProgressRing(28, m_submit);
    m_submitRing->setColor(Qt::white);
    m_submitRing->hide();
    connect(m_submit, &QPushButton::clicked, this, [this] { submit(); });
    column->addSpacing(8);
    column->addWidget(m_submit);
    column->addStretch(1);

    // While the deployment runs, the only copy of the owner's password is on its way back to this form.
    new LeaveGuard(this, [this] { return !m_submitting; });
    connect(m_turnkey.get(), &TurnkeyController::stateChanged, this, [this] { refreshSubmit(); });
    connect(&currentRoleEntry(), &CurrentRoleEntry::changed, this, [this] { retranslate(); });
    retranslate();
    refreshSubmit();
    // The capture starts as the form opens, before the first input.
    QTimer::singleShot(0, this, [this] { acquireGpsCoordinates(); });
}

TenantDeployScreen::~TenantDeployScreen() = default;

QLabel* TenantDeployScreen::addHeading(QVBoxLayout* into) {
    auto* heading = new QLabel;
    heading->setFont(appFont(17, 800));
    heading->setStyleSheet(QStringLiteral("color: %1;").arg(m_accent.name()));
    heading->setContentsMargins(0, 8, 0, 0);
    into->addWidget(heading);
    m_headings.append(heading);
    return heading;
}

QLineEdit* TenantDeployScreen::addLine(QVBoxLayout* into, const QString& objectName, bool required) {
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setMinimumHeight(46);
    auto* field = new FormField(edit);
    into->addWidget(field);
    m_fieldByName.insert(objectName, field);
    if (required) m_required.append(field);
    return edit;
}

QPlainTextEdit* TenantDeployScreen::addArea(QVBoxLayout* into, const QString& objectName, int lines) {
    auto* edit = new QPlainTextEdit;
    edit->setObjectName(objectName);
    edit->setTabChangesFocus(true);
    edit->setFixedHeight(20 + lines * (QFontMetrics(edit->font()).lineSpacing() + 4));
    auto* field = new FormField(edit);
    into->addWidget(field);
    m_fieldByName.insert(objectName, field);
    return edit;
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

void TenantDeployScreen::buildSwatches(QVBoxLayout* into) {
    m_colorLabel = new QLabel;
    m_colorLabel->setFont(appFont(13, 700));
    into->addWidget(m_colorLabel);
    auto* host = new QWidget;
    auto* flow = new FlowLayout(host, 10);
    for (const QString& hex : brandColorPalette()) {
        auto* swatch = new QToolButton;
        swatch->setObjectName(QStringLiteral("Swatch") + hex.mid(1));
        swatch->setProperty("brandHex", hex);
        swatch->setFixedSize(40, 40);
        swatch->setIconSize(QSize(40, 40));
        swatch->setAutoRaise(true);
        swatch->setCursor(Qt::PointingHandCursor);
        swatch->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        connect(swatch, &QToolButton::clicked, this, [this, hex] { chooseColor(hex); });
        flow->addWidget(swatch);
        m_swatches.append(swatch);
    }
    into->addWidget(host);
    refreshSwatches();
}

void TenantDeployScreen::chooseColor(const QString& hex) {
    m_color = hex;
    refreshSwatches();
}

void TenantDeployScreen::refreshSwatches() {
    for (QToolButton* swatch : m_swatches) {
        const QString hex = swatch->property("brandHex").toString();
        swatch->setIcon(tenantSwatchIcon(colorFromBrandHex(hex), hex == m_color));
    }
}

void TenantDeployScreen::buildLogoBox(QVBoxLayout* into) {
    m_logoBox = new QPushButton;
    m_logoBox->setObjectName(QStringLiteral("LogoBox"));
    m_logoBox->setFixedHeight(120);
    m_logoBox->setCursor(Qt::PointingHandCursor);
    m_logoBox->setStyleSheet(QStringLiteral("QPushButton#LogoBox { border: 2px dashed %1; border-radius: 14px; background: %2;"
                                            " color: %3; font-weight: 600; }")
                                 .arg(appTheme().colors.outline.name(), appTheme().colors.surfaceContainerLow.name(),
                                      appTheme().colors.onSurfaceVariant.name()));
    connect(m_logoBox, &QPushButton::clicked, this, [this] { pickLogo(); });
    into->addWidget(m_logoBox);
}

void TenantDeployScreen::refreshLogo() {
    if (m_logo) {
        const QPixmap image(*m_logo);
        m_logoBox->setText(QString());
        m_logoBox->setIconSize(QSize(std::max(40, m_logoBox->width() - 32), 104));
        m_logoBox->setIcon(QIcon(image.scaled(m_logoBox->iconSize() * 2, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        return;
    }
    m_logoBox->setIconSize(QSize(36, 36));
    m_logoBox->setIcon(turnkeyIcon(QStringLiteral("cloud_upload"), 36, m_accent));
    m_logoBox->setText(QStringLiteral("  ") + tr2("Upload Company Logo", "رفع شعار المنشأة"));
}

void TenantDeployScreen::buildGpsRow(QVBoxLayout* into) {
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    m_gpsBox = new QLabel;
    m_gpsBox->setObjectName(QStringLiteral("GpsBox"));
    m_gpsBox->setMinimumHeight(56);
    m_gpsBox->setContentsMargins(14, 0, 14, 0);
    m_gpsBox->setStyleSheet(QStringLiteral("QLabel#GpsBox { background: %1; border-radius: 12px; }")
                                .arg(appTheme().colors.surfaceContainerLow.name()));
    row->addWidget(m_gpsBox, 1);
    m_gpsButton = new QToolButton;
    m_gpsButton->setObjectName(QStringLiteral("GpsButton"));
    m_gpsButton->setFixedSize(56, 56);
    m_gpsButton->setIconSize(QSize(26, 26));
    m_gpsButton->setCursor(Qt::PointingHandCursor);
    m_gpsButton->setStyleSheet(QStringLiteral("QToolButton { background: %1; border-radius: 12px; border: none; }").arg(m_accent.name()));
    m_gpsRing = new ProgressRing(26, m_gpsButton);
    m_gpsRing->setColor(Qt::white);
    m_gpsRing->move(15, 15);
    connect(m_gpsButton, &QToolButton::clicked, this, [this] { acquireGpsCoordinates(); });
    row->addWidget(m_gpsButton);
    into->addLayout(row);
}

void TenantDeployScreen::refreshGps() {
    m_gpsBox->setText(m_gps.isEmpty() ? tr2("Acquire GPS Coordinates", "إحداثيات تحديد الموقع")
                                      : QStringLiteral("GPS: ") + ltr(m_gps));
    m_gpsRing->setVisible(isLocating());
    m_gpsButton->setIcon(isLocating() ? QIcon() : turnkeyIcon(QStringLiteral("my_location"), 26, Qt::white));
}

void TenantDeployScreen::buildPeople(QVBoxLayout* into) {
    if (isHospital()) {
        QVBoxLayout* email = nullptr;
        QVBoxLayout* director = addPair(into, &email);
        addLine(director, QStringLiteral("DirectorName"), true);
        addLine(email, QStringLiteral("OfficialEmail"), false)->setInputMethodHints(Qt::ImhEmailCharactersOnly);
        return;
    }
    QVBoxLayout* last = nullptr;
    QVBoxLayout* first = addPair(into, &last);
    addLine(first, QStringLiteral("DoctorFirstName"), true);
    addLine(last, QStringLiteral("DoctorLastName"), true);
    addLine(into, QStringLiteral("FullNameAr"), false);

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

    QLineEdit* subs = addLine(into, QStringLiteral("SubSpecialties"), false);
    connect(subs, &QLineEdit::textChanged, this, [this] { buildSubSpecialtyChips(); });
    m_chipHost = new QWidget;
    m_chipHost->setObjectName(QStringLiteral("SubSpecialtyChips"));
    new FlowLayout(m_chipHost, 8);
    into->addWidget(m_chipHost);
    buildSubSpecialtyChips();

    QVBoxLayout* fee = nullptr;
    QVBoxLayout* years = addPair(into, &fee);
    addLine(years, QStringLiteral("ExperienceYears"), false)->setInputMethodHints(Qt::ImhDigitsOnly);
    QLineEdit* feeLine = addLine(fee, QStringLiteral("ConsultationFee"), false);
    feeLine->setInputMethodHints(Qt::ImhDigitsOnly);
    feeLine->setText(QStringLiteral("5000"));
    addArea(into, QStringLiteral("Biography"), 3);
    addHeading(into);
    QVBoxLayout* username = nullptr;
    QVBoxLayout* name = addPair(into, &username);
    addLine(name, QStringLiteral("ReceptionistName"), false);
    addLine(username, QStringLiteral("ReceptionistUsername"), false);
    addLine(into, QStringLiteral("ReceptionistPassword"), false)->setEchoMode(QLineEdit::Password);
}

void TenantDeployScreen::setLabel(const QString& objectName, const QString& english, const QString& arabic) {
    if (FormField* field = m_fieldByName.value(objectName)) field->setLabel(tr2(english, arabic));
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
    for (FormField* field : m_required) {
        if (!field->error().isEmpty()) field->setError(tr2("Required field", "حقل مطلوب"));
    }
    m_submit->setText(turnkey_look::literalButtonText(billed ? tr2("PROVISION & BILL $100", "تهيئة البنية ونشر السيرفرات")
                                                             : tr2("PROVISION & DEPLOY TENANT", "تهيئة ونشر البنية التحتية")));
    refreshLogo();
    refreshGps();
    refreshSubmit();
}

void TenantDeployScreen::refreshSubmit() {
    const bool busy = m_turnkey->state().isSubmitting || m_submitting;
    m_submit->setEnabled(!busy);
    m_submit->setIcon(busy ? QIcon() : turnkeyIcon(QStringLiteral("rocket_launch"), 20, Qt::white));
    if (busy && !m_submit->text().isEmpty()) {
        m_submit->setProperty("label", m_submit->text());
        m_submit->setText(QString());
    } else if (!busy && m_submit->text().isEmpty()) {
        m_submit->setText(m_submit->property("label").toString());
    }
    m_submitRing->setVisible(busy);
    m_submitRing->move((m_submit->width() - 28) / 2, 16);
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
    v.primaryColor = m_color;
    v.specialtyKey = m_specialtyKey;
    if (m_governorate) v.governorateId = *m_governorate;
    if (m_region) v.regionId = *m_region;
    if (m_subRegion) v.subRegionId = *m_subRegion;
    v.gpsText = m_gps;
    return v;
}
