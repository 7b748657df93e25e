/*
 * Lays out the pharmacy dashboard from one PharmacyDashboard record: the header, the KPI grid,
 * then sections for physicians, clinics and target leads. buildSections drives it all. It adds a
 * section to the column, gets the section's layout back through an out pointer and fills it with
 * rows, or with a placeholder card if the list is empty. The rows are partner_section rows with
 * different trailing widgets; a lead row can open a page, and a physician row carries a chat
 * button. The route at the end creates the screen.
 */
#include "features/partners/ui/pharmacy_dashboard_screen.h"

#include "shell/ui/accessible_name.h"
#include "core/l10n/bilingual.h"
#include "core/l10n/number_text.h"
#include "core/network/path_segment.h"
#include "core/theme/text_styles.h"
#include "features/partners/state/partner_dashboard_entries.h"
#include "features/partners/ui/partner_header_card.h"
#include "features/partners/ui/partner_icons.h"
#include "features/partners/ui/partner_kpi_grid.h"
#include "features/partners/ui/partner_section.h"
#include "features/partners/ui/referral_doctor_section.h"
#include "shell/router/app_routes.h"
#include "shell/ui/external_links.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The page shows the head of the pipeline's list, not all of it.
constexpr std::size_t pharmacyShownLeads = 5;

// A section's title row, with an optional widget at its far end.
QWidget* pharmacySection(const QString& objectName, const QString& title, QWidget* titleEnd, const QColor& accent,
                         QVBoxLayout** rows) {
    // The rows go into the same layout as the title row, so they follow it at the same spacing of
    // 10. The pointer handed back belongs to the returned section and is valid only while that
    // section lives. The rows argument itself must not be null.
    auto* section = new QWidget;
    section->setObjectName(objectName);
    auto* layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* head = new QHBoxLayout;
    head->addWidget(partner_section::title(title, accent), 1);
    // Without an end widget the title takes the whole row.
    if (titleEnd) head->addWidget(titleEnd);
    layout->addLayout(head);
    *rows = layout;
    return section;
}

QWidget* pharmacyEmptyCard(const QString& text) {
    auto* card = new QWidget;
    card->setObjectName(QStringLiteral("PharmacyEmptyCard"));
    card->setAttribute(Qt::WA_StyledBackground);
    // The rule names the card, so the text label inside gets no background or rounding of its own.
    card->setStyleSheet(QStringLiteral("QWidget#PharmacyEmptyCard { background: white; border-radius: 14px; }"));
    auto* layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(partner_section::emptyText(text, true));
    return card;
}

QWidget* pharmacyPhysicianRow(const ReferralDoctor& doctor, const QColor& accent) {
    // A row takes a single trailing widget, so the pill and the chat button share this container.
    auto* end = new QWidget;
    auto* endLayout = new QHBoxLayout(end);
    endLayout->setContentsMargins(0, 0, 0, 0);
    endLayout->setSpacing(6);
    endLayout->addWidget(partner_section::pill(
        ltr(QString::number(doctor.totalReferrals)) + QLatin1Char(' ') + tr2("Rx", "روشتة"), accent));
    auto* chat = new QToolButton;
    chat->setObjectName(QStringLiteral("PhysicianChatButton"));
    // The button shows an icon and no text, so it is given a name in both languages.
    nameIconButton(chat, QStringLiteral("Message the physician"), QStringLiteral("مراسلة الطبيب"));
    chat->setAutoRaise(true);
    chat->setCursor(Qt::PointingHandCursor);
    chat->setIcon(partnerIcon(QStringLiteral("chat_bubble"), 20, material::green));
    chat->setIconSize(QSize(20, 20));
    chat->setToolTip(QStringLiteral("WhatsApp"));
    // Copied because doctor is a reference into the dashboard's data, and a click can come after
    // that data is gone.
    const QString phone = doctor.phone;
    // An empty phone still opens the chat link, without a number.
    QObject::connect(chat, &QToolButton::clicked, chat, [phone] { openWhatsApp(phone); });
    endLayout->addWidget(chat);
    // No tap callback is passed, so the row itself is not a link and the chat button is its one
    // action.
    QWidget* row = partner_section::row(QStringLiteral("person"), accent, doctor.doctorName,
                                        doctor.specialty + QStringLiteral(" • ") + doctor.clinicName, end);
    row->setObjectName(QStringLiteral("PharmacyPhysicianRow"));
    return row;
}

QWidget* pharmacyClinicRow(const ReferringClinic& clinic, const QColor& accent) {
    // Plain coloured text instead of a pill. A count of 7 reads "7 Orders" in English; just the
    // digits go through ltr.
    auto* orders = new QLabel(ltr(QString::number(clinic.totalReferrals)) + QLatin1Char(' ') + tr2("Orders", "إحالة"));
    orders->setFont(appFont(13, 700));
    orders->setStyleSheet(QStringLiteral("color: %1;").arg(accent.name()));
    QWidget* row = partner_section::row(QStringLiteral("domain"), accent, clinic.clinicName,
                                        clinic.governorate + QStringLiteral(" • ") + clinic.region, orders);
    row->setObjectName(QStringLiteral("PharmacyClinicRow"));
    return row;
}

QWidget* pharmacyLeadRow(const TargetLeadSummary& lead, const QColor& accent) {
    // A lead with an empty facility name is titled with phyName instead.
    const QString title = lead.facilityName.isEmpty() ? lead.phyName : lead.facilityName;
    auto* stage = partner_section::pill(lead.pipelineStageDisplay, accent);
    // Stays empty for a lead without a location, and an empty callback makes a row that is no
    // link.
    std::function<void()> open;
    QString location;
    // A lead without an id has no page to open.
    if (!lead.id.isEmpty()) {
        location = QStringLiteral("/marketing/lead/") + encodePathSegment(lead.id);
    }
    // The callback needs the finished row to navigate from, yet it has to be passed in while that
    // row is being built. So it captures a shared slot that is still null, and the slot is filled
    // as soon as the row exists. The QPointer turns null when the row is destroyed, and a late
    // call then does nothing.
    auto holder = std::make_shared<QPointer<QWidget>>();
    if (!location.isEmpty()) {
        open = [holder, location] {
            if (*holder) pushPartnerLocation(*holder, location);
        };
    }
    QWidget* row = partner_section::row(QStringLiteral("pin_drop"), accent, title,
                                        lead.leadType + QStringLiteral(" • ") + lead.classificationDisplay, stage,
                                        std::move(open));
    *holder = row;
    row->setObjectName(QStringLiteral("PharmacyLeadRow"));
    // The same string that the tap opens; it is empty for a lead without an id.
    row->setProperty("targetLocation", location);
    return row;
}

}  // namespace

PharmacyDashboardScreen::PharmacyDashboardScreen(QWidget* parent)
    : PartnerDashboardScreen(pharmacyDashboardEntry(), parent) {
    setObjectName(QStringLiteral("PharmacyDashboardScreen"));
    // Called here and not left to the base constructor, because a virtual call made during base
    // construction would not reach this class's titleText and emptyText.
    retranslate();
}

QString PharmacyDashboardScreen::titleText() const {
    return tr2("Pharmacy E-Rx & Marketing Hub", "لوحة تسويق الصيدلية والوصفات");
}

QString PharmacyDashboardScreen::emptyText() const {
    return tr2("No Pharmacy Data Found.", "لا توجد بيانات متاحة حالياً.");
}

void PharmacyDashboardScreen::buildSections(const PharmacyDashboard& data, QVBoxLayout* column) {
    const PartnerLook look = partner_look::pharmacy();
    // The blank stays outside the isolate, so it still parts the figure from the word in Arabic.
    const QString rate = ltr(shortestRealText(data.dispenseConversionRate) + QLatin1Char('%')) + QLatin1Char(' ') +
                         tr2("Dispensed", "معدل الصرف");
    // The rate is the second pill, which puts it at the far end of the header. A rate text of 85.5
    // shows as "85.5% Dispensed" in English.
    column->addWidget(buildPartnerHeaderCard(
        {QStringLiteral("SMART RX NODE"), rate}, data.tenantName,
        tr2("Live E-Rx router, home delivery dispatcher, and physician network telemetry.",
            "استقبال الوصفات الطبية الإلكترونية الموجهة وطلبات التوصيل المنزلي وربط الأطباء في محيط الصيدلية."),
        look));
    const auto count = [](qint64 value) { return ltr(QString::number(value)); };
    // Passed to all four tiles, so a long label is cut after one line instead of running over up
    // to three.
    const PartnerKpiLabel oneLine{.oneLine = true};
    column->addWidget(buildPartnerKpiGrid({
        buildPartnerKpiCard(tr2("Incoming E-Rx", "الوصفات الواردة"), count(data.totalPrescriptionsReceived),
                            material::blue, QStringLiteral("receipt_long"), oneLine),
        buildPartnerKpiCard(tr2("Dispensed", "تم صرفها"), count(data.prescriptionsDispensed), material::green,
                            QStringLiteral("check_circle"), oneLine),
        buildPartnerKpiCard(tr2("Home Delivery", "توصيل منزلي"), count(data.homeDeliveryOrders), material::orange,
                            QStringLiteral("delivery_dining"), oneLine),
        buildPartnerKpiCard(tr2("Active B2B Contracts", "عقود الشراء B2B"), count(data.activeB2bContractsCount),
                            material::purple, QStringLiteral("handshake"), oneLine),
    }));

    // One pointer serves the three sections in turn. Each pharmacySection call overwrites it, so a
    // section's rows must be added before the next section is made.
    QVBoxLayout* rows = nullptr;
    column->addWidget(pharmacySection(QStringLiteral("PharmacyPhysicians"),
                                      tr2("🩺 Top Referring Physicians",
                                          "🩺 الأطباء الأكثر وصفاً في محيط الصيدلية"),
                                      nullptr, look.accent, &rows));
    // No else is needed: with an empty list the loop below runs zero times and the placeholder
    // stands alone.
    if (data.topReferringDoctors.empty()) {
        rows->addWidget(pharmacyEmptyCard(tr2("No prescription logs recorded.", "لا توجد وصفات محالة مسجلة حالياً.")));
    }
    for (const ReferralDoctor& doctor : data.topReferringDoctors)
        rows->addWidget(pharmacyPhysicianRow(doctor, look.accent));

    column->addWidget(pharmacySection(QStringLiteral("PharmacyClinics"),
                                      tr2("🏥 Top Partner Clinics", "🏥 العيادات والمراكز الأكثر إحالة"), nullptr,
                                      look.accent, &rows));
    if (data.topReferringClinics.empty()) {
        rows->addWidget(pharmacyEmptyCard(tr2("No partner clinic logs.", "لا توجد عيادات محالة مسجلة.")));
    }
    for (const ReferringClinic& clinic : data.topReferringClinics)
        rows->addWidget(pharmacyClinicRow(clinic, look.accent));

    // The one section with a widget at the end of its title: a link to the whole pipeline, since
    // the list below is cut short.
    column->addWidget(
        pharmacySection(QStringLiteral("PharmacyTargets"), tr2("🎯 Target Outreaches", "🎯 الأهداف التسويقية للزيارات"),
                        buildPipelineLink(tr2("View Pipeline", "فتح المسار"), look.accent), look.accent, &rows));
    if (data.recentTargetLeads.empty()) {
        rows->addWidget(pharmacyEmptyCard(tr2("No target leads configured.", "لا توجد أهداف زيارات مسجلة.")));
    }
    // The smaller of the limit and the list size keeps the index in range: 12 leads show 5, 3
    // leads show 3, and none show none.
    const std::size_t shown = std::min(pharmacyShownLeads, data.recentTargetLeads.size());
    for (std::size_t i = 0; i < shown; ++i) rows->addWidget(pharmacyLeadRow(data.recentTargetLeads[i], look.accent));
}

// Each call makes a new screen without a parent; the route arguments are not used.
TRELLON_ROUTE("/partner/pharmacy", [](const RouteArgs&) { return new PharmacyDashboardScreen; });
