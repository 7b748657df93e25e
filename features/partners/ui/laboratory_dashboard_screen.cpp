/*
 * Supplies the laboratory's texts and sections to the shared dashboard frame, which holds the
 * controller's figures and chooses what to show. A record becomes a header card, four figures,
 * chips for the test categories and the list of referring doctors, in that order. Nothing is
 * stored on the screen itself: each build reads the record it is given, and the next build
 * replaces all the widgets.
 */
#include "features/partners/ui/laboratory_dashboard_screen.h"

#include "core/l10n/bilingual.h"
#include "core/l10n/number_text.h"
#include "features/partners/state/partner_dashboard_entries.h"
#include "features/partners/ui/partner_chip_section.h"
#include "features/partners/ui/partner_header_card.h"
#include "features/partners/ui/partner_kpi_grid.h"
#include "features/partners/ui/referral_doctor_section.h"
#include "shell/router/app_routes.h"

#include <QVBoxLayout>

LaboratoryDashboardScreen::LaboratoryDashboardScreen(QWidget* parent)
    : PartnerDashboardScreen(laboratoryDashboardEntry(), parent) {
    setObjectName(QStringLiteral("LaboratoryDashboardScreen"));
    // Has to come after the base is built: it reads this class's texts and, through render(), the
    // controller that the base constructor stores.
    retranslate();
}

QString LaboratoryDashboardScreen::titleText() const {
    return tr2("Diagnostic Lab Marketing CRM", "لوحة تسويق المختبر التشخيصي");
}

QString LaboratoryDashboardScreen::emptyText() const { return tr2("No Lab Data Found.", "لا توجد بيانات متاحة."); }

// The record is borrowed for the length of the call, so widgets must take copies of what they show
// and not keep a reference to it.
void LaboratoryDashboardScreen::buildSections(const LaboratoryDashboard& data, QVBoxLayout* column) {
    const PartnerLook look = partner_look::laboratory();
    column->addWidget(
        buildPartnerHeaderCard({QStringLiteral("DIAGNOSTICS & PACS")}, data.tenantName,
                               tr2("Inbound clinical orders, referring clinics network, and phlebotomy outreach.",
                                   "متابعة الفحوصات المخبرية المحالة، الأطباء الأكثر طلباً، وعينات الدم الميدانية."),
                               look));
    // Takes qint64, so large totals are not narrowed on their way to text.
    const auto count = [](qint64 value) { return ltr(QString::number(value)); };
    // The completion rate is the record's own percentage, not worked out here from completed and
    // total orders. It is a real number, so it goes through shortestRealText instead of count, and
    // the percent sign is joined on before ltr so that both are handled as one piece.
    column->addWidget(buildPartnerKpiGrid({
        buildPartnerKpiCard(tr2("Total Orders", "إجمالي الطلبات"), count(data.totalLabOrdersReceived), material::blue,
                            QStringLiteral("biotech")),
        buildPartnerKpiCard(tr2("Completed", "فحوصات مكتملة"), count(data.completedTestsCount), material::green,
                            QStringLiteral("task_alt")),
        buildPartnerKpiCard(tr2("Pending", "قيد الانتظار"), count(data.pendingTestsCount), material::orange,
                            QStringLiteral("hourglass_top")),
        buildPartnerKpiCard(tr2("Completion Rate", "نسبة الإنجاز"),
                            ltr(shortestRealText(data.completionRatePercentage) + QLatin1Char('%')), material::purple,
                            QStringLiteral("speed")),
    }));
    // Here the rows carry their number under "count", unlike the hospital's "patient_count"; a
    // wrong key would still compile, as the keys are plain strings.
    column->addWidget(buildPartnerChipSection(
        tr2("🧪 Top Ordered Test Categories", "🧪 تصنيفات الفحوصات الأكثر طلباً"),
        data.topTestCategories, "category", "count", QStringLiteral("biotech"), look.accent));
    column->addWidget(buildReferralDoctorSection(
        tr2("🩺 Top Referring Specialists", "🩺 الأطباء الأكثر إحالة للفحوصات"),
        data.topReferringDoctors, tr2("Tests", "فحص"), QStringLiteral("No referral logs found."), look.accent));
}

// Each call makes a new screen without a parent; its caller becomes the owner.
TRELLON_ROUTE("/partner/laboratory", [](const RouteArgs&) { return new LaboratoryDashboardScreen; });
