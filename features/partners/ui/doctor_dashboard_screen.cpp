/*
 * Supplies the doctor's part of the shared partner dashboard: its title, its empty text and its
 * sections. The base screen is given the doctor's data entry on construction, and the overrides
 * here provide the content. buildSections turns one DoctorDashboard into widgets from top to
 * bottom: the header, four monthly and total figures, then the representatives' visits.
 */
#include "features/partners/ui/doctor_dashboard_screen.h"

#include "core/l10n/bilingual.h"
#include "core/l10n/number_text.h"
#include "core/theme/text_styles.h"
#include "features/partners/data/partner_record_readers.h"
#include "features/partners/state/partner_dashboard_entries.h"
#include "features/partners/ui/partner_header_card.h"
#include "features/partners/ui/partner_kpi_grid.h"
#include "features/partners/ui/partner_section.h"
#include "shell/router/app_routes.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Reads one visit from raw JSON by key. A missing name falls back to "Representative", and the
// status is put in capitals, so "planned" shows as "PLANNED". The row comes back without being
// placed; the caller's layout takes it over.
QWidget* doctorVisitRow(const jsonio::Json& visit, const QColor& accent) {
    auto* status = new QLabel(partner_io::shownValue(visit, "status").toUpper());
    status->setObjectName(QStringLiteral("RepVisitStatus"));
    status->setFont(appFont(11, 700));
    status->setStyleSheet(QStringLiteral("color: %1;").arg(accent.name()));
    QWidget* row = partner_section::row(
        QStringLiteral("badge"), accent, partner_io::text(visit, "rep_name", QStringLiteral("Representative")),
        partner_io::shownValue(visit, "visit_type") + QStringLiteral(" • ") + partner_io::shownValue(visit, "date"),
        status);
    row->setObjectName(QStringLiteral("RepVisitRow"));
    return row;
}

}  // namespace

DoctorDashboardScreen::DoctorDashboardScreen(QWidget* parent) : PartnerDashboardScreen(doctorDashboardEntry(), parent) {
    setObjectName(QStringLiteral("DoctorDashboardScreen"));
    // Called here and not left to the base constructor, because the overrides of this class are
    // not reachable until the base part is finished.
    retranslate();
}

QString DoctorDashboardScreen::titleText() const {
    return tr2("Physician CRM & Practice Growth", "لوحة تسويق ونمو العيادة");
}

QString DoctorDashboardScreen::emptyText() const {
    return tr2("No Doctor Profile Data Found.", "لا توجد بيانات متاحة.");
}

// The tr2 texts are chosen while the widgets are built and then stay fixed, so these sections
// change language only by being built again.
void DoctorDashboardScreen::buildSections(const DoctorDashboard& data, QVBoxLayout* column) {
    const PartnerLook look = partner_look::doctor();
    // Both pills read the same in either language.
    const QString rating = shortestRealText(data.averageRating) + QStringLiteral(" ⭐ (") +
                           QString::number(data.totalReviewsCount) + QStringLiteral(" Reviews)");
    const QString newPatients = shortestRealText(data.newPatientAcquisitionRate) + QStringLiteral("% New Patients");
    // A rating of 4.5 from 12 reviews reads "4.5 ⭐ (12 Reviews)". The ltr wrapper keeps digits,
    // brackets and the percent sign in that order when the page runs right to left.
    column->addWidget(buildPartnerHeaderCard({ltr(rating), ltr(newPatients)}, data.doctorName,
                                             data.specialization + QStringLiteral(" • ") + data.clinicName, look));
    // Each figure goes through the same wrapper as the pills, as plain digits without grouping:
    // 1200 shows as "1200".
    const auto count = [](qint64 value) { return ltr(QString::number(value)); };
    column->addWidget(buildPartnerKpiGrid({
        buildPartnerKpiCard(tr2("Month Bookings", "حجوزات هذا الشهر"), count(data.appointmentsThisMonth),
                            material::blue, QStringLiteral("calendar_month")),
        buildPartnerKpiCard(tr2("Completed Consults", "كشوفات مكتملة"), count(data.completedConsultationsCount),
                            material::green, QStringLiteral("how_to_reg")),
        buildPartnerKpiCard(tr2("Rx Written", "روشتات محررة"), count(data.totalPrescriptionsWritten), material::purple,
                            QStringLiteral("receipt_long")),
        buildPartnerKpiCard(tr2("Pharma Rep Visits", "زيارات مناديب الأدوية"), count(data.medRepVisitsReceivedCount),
                            material::orange, QStringLiteral("badge")),
    }));

    auto* visits = new QWidget;
    visits->setObjectName(QStringLiteral("RepVisitSection"));
    auto* layout = new QVBoxLayout(visits);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(partner_section::title(
        tr2("🤝 Recent Medical Rep Visits",
            "🤝 أحدث زيارات مناديب الدعاية الطبية للعيادة"),
        look.accent));
    // An empty list still gets its title, with a line of text in place of the rows.
    if (data.recentRepVisits.empty()) {
        layout->addWidget(partner_section::emptyText(QStringLiteral("No rep visits logged recently.")));
    } else {
        // Rows keep the order of the data; nothing is sorted or cut short here.
        for (const jsonio::Json& visit : data.recentRepVisits) layout->addWidget(doctorVisitRow(visit, look.accent));
    }
    column->addWidget(visits);
}

// Each call of the factory makes a new screen and ignores the route's arguments.
TRELLON_ROUTE("/partner/doctor", [](const RouteArgs&) { return new DoctorDashboardScreen; });
