/*
 * Supplies the hospital's texts and sections to the shared dashboard frame. The frame decides when
 * to show the skeleton, the empty text or the page, and it calls buildSections only when there is
 * a record to show. The sections go into the column from top to bottom: header card, figures,
 * departments, referring doctors. Every text is fetched while building, so a language change has
 * to build the page anew.
 */
#include "features/partners/ui/hospital_dashboard_screen.h"

#include "core/l10n/bilingual.h"
#include "features/partners/state/partner_dashboard_entries.h"
#include "features/partners/ui/partner_chip_section.h"
#include "features/partners/ui/partner_header_card.h"
#include "features/partners/ui/partner_kpi_grid.h"
#include "features/partners/ui/referral_doctor_section.h"
#include "shell/router/app_routes.h"

#include <QVBoxLayout>

HospitalDashboardScreen::HospitalDashboardScreen(QWidget* parent)
    : PartnerDashboardScreen(hospitalDashboardEntry(), parent) {
    setObjectName(QStringLiteral("HospitalDashboardScreen"));
    // Called here and not in a base constructor, because the title and the empty text are virtual
    // and reach this class only once its bases are built. It also does the first render, so
    // figures already held by the controller appear at once.
    retranslate();
}

QString HospitalDashboardScreen::titleText() const {
    return tr2("Hospital Bed & Surgery Marketing Hub", "لوحة تسويق وإشغال المستشفى");
}

QString HospitalDashboardScreen::emptyText() const { return tr2("No Hospital Data Found.", "لا توجد بيانات متاحة."); }

// Runs again for each new record or language, always on a fresh column, so it only adds widgets
// and keeps nothing from the run before.
void HospitalDashboardScreen::buildSections(const HospitalDashboard& data, QVBoxLayout* column) {
    const PartnerLook look = partner_look::hospital();
    column->addWidget(buildPartnerHeaderCard(
        {QStringLiteral("IPD & OR COMMAND")}, data.hospitalName,
        tr2("Inpatient bed occupancy, surgical package bookings, and incoming clinical referrals.",
            "معدلات إشغال أسرة التنويم، حجوزات العمليات الجراحية، وشبكة الإحالات الطبية الواردة."),
        look));
    // QString::number ignores the locale: 12500 becomes "12500" in both languages, without a
    // separator.
    const auto count = [](qint64 value) { return ltr(QString::number(value)); };
    column->addWidget(buildPartnerKpiGrid({
        buildPartnerKpiCard(tr2("Total Admissions", "إجمالي التنويم"), count(data.totalAdmissionsCount), material::blue,
                            QStringLiteral("hotel")),
        buildPartnerKpiCard(tr2("Surgeries", "العمليات الجراحية"), count(data.surgeriesPerformedCount),
                            material::purple, QStringLiteral("medical_services")),
        buildPartnerKpiCard(tr2("ER Triages", "حالات الطوارئ"), count(data.erTriagesTotal), material::red,
                            QStringLiteral("emergency")),
        buildPartnerKpiCard(tr2("Inbound Referrals", "إحالات واردة"), count(data.totalExternalReferralsIn),
                            material::teal, QStringLiteral("call_received")),
    }));
    // The two keys name the fields read from each row; a row with Cardiology and 42 gives the chip
    // "Cardiology (42)".
    column->addWidget(buildPartnerChipSection(tr2("📊 Departmental Clinical Ingress", "📊 توزيع إقبال المرضى حسب القسم"),
                                              data.departmentVolumes, "department", "patient_count",
                                              QStringLiteral("domain"), look.accent));
    column->addWidget(buildReferralDoctorSection(
        tr2("👨⚕️ External Referral Doctor Network",
            "👨⚕️ الأطباء الأكثر إحالة للحالات الجراحية والتنويم"),
        data.topExternalReferralDoctors, tr2("Referrals", "إحالة"), QStringLiteral("No referral doctors logged."),
        look.accent));
}

// The screen is made without a parent, so whoever calls this factory has to take ownership. The
// route arguments are not used.
TRELLON_ROUTE("/partner/hospital", [](const RouteArgs&) { return new HospitalDashboardScreen; });
