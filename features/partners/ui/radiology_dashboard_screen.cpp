/*
 * Lays out the imaging centre's dashboard from one RadiologyDashboard record. buildSections adds a
 * header, four KPI tiles, a chip for each modality and the referring doctors to the column in that
 * order, with the shared partner builders doing the widget work. The doctor list feeds both a
 * tile's figure and the section at the end, so the two agree. The route at the end creates the
 * screen.
 */
#include "features/partners/ui/radiology_dashboard_screen.h"

#include "core/l10n/bilingual.h"
#include "features/partners/data/partner_record_readers.h"
#include "features/partners/state/partner_dashboard_entries.h"
#include "features/partners/ui/partner_chip_section.h"
#include "features/partners/ui/partner_header_card.h"
#include "features/partners/ui/partner_kpi_grid.h"
#include "features/partners/ui/referral_doctor_section.h"
#include "shell/router/app_routes.h"

#include <QVBoxLayout>

RadiologyDashboardScreen::RadiologyDashboardScreen(QWidget* parent)
    : PartnerDashboardScreen(radiologyDashboardEntry(), parent) {
    setObjectName(QStringLiteral("RadiologyDashboardScreen"));
    // Must run after the base constructor, as the overrides of titleText and emptyText are not
    // reachable before that.
    retranslate();
}

QString RadiologyDashboardScreen::titleText() const {
    return tr2("Radiology & PACS Marketing Hub", "لوحة تسويق مركز الأشعة وPACS");
}

QString RadiologyDashboardScreen::emptyText() const { return tr2("No Radiology Data Found.", "لا توجد بيانات متاحة."); }

void RadiologyDashboardScreen::buildSections(const RadiologyDashboard& data, QVBoxLayout* column) {
    const PartnerLook look = partner_look::radiology();
    // A single pill, so it stays at the start of the header and nothing stands at the far end.
    column->addWidget(
        buildPartnerHeaderCard({QStringLiteral("IMAGING PACS SUITE")}, data.tenantName,
                               tr2("Imaging referrals, DICOM link telemetry, and orthopedic surgeon outreach.",
                                   "تتبع طلبات الأشعة، استهلاك عارض DICOM، والجراحين الأكثر طلباً للتصوير الطبي."),
                               look));
    const auto count = [](qint64 value) { return ltr(QString::number(value)); };
    // The tiles pass no label form, so the default applies and a label may run over up to three
    // lines.
    column->addWidget(buildPartnerKpiGrid({
        buildPartnerKpiCard(tr2("Total Scans", "إجمالي الأشعة"), count(data.totalImagingOrdersReceived), material::blue,
                            QStringLiteral("sensors")),
        buildPartnerKpiCard(tr2("Completed", "أشعة مكتملة"), count(data.completedScansCount), material::green,
                            QStringLiteral("task_alt")),
        buildPartnerKpiCard(tr2("PACS Links", "روابط PACS الرقمية"), count(data.pacsDicomLinksGenerated),
                            material::purple, QStringLiteral("link")),
        // No key of the reply carries this count: it is the doctors the reply lists.
        buildPartnerKpiCard(tr2("Referring Docs", "الأطباء المحيلون"),
                            count(static_cast<qint64>(data.topReferringDoctors.size())), material::orange,
                            QStringLiteral("medical_services")),
    }));
    QStringList modalities;
    // Walks with iterators because the chip needs the key as well as the value. A key "ct" with
    // the value 12 gives "CT (12)", and a value for which textOf yields nothing gives "CT (—)". An
    // empty breakdown leaves the list empty.
    for (auto it = data.modalityBreakdown.begin(); it != data.modalityBreakdown.end(); ++it) {
        modalities << QString::fromStdString(it.key()).toUpper() + QStringLiteral(" (") +
                          jsonio::textOf(it.value()).value_or(QStringLiteral("—")) + QLatin1Char(')');
    }
    column->addWidget(
        buildPartnerChipSection(tr2("📡 Modality Performance Breakdown", "📡 توزيع الأجهزة والتقنيات (Modalities)"),
                                modalities, QStringLiteral("camera_alt"), look.accent));
    // The unit word ends up in each doctor's badge, so 12 referrals read "12 Scans" in English.
    column->addWidget(buildReferralDoctorSection(
        tr2("🩺 Top Referring Specialists", "🩺 الاستشاريون والجراحون الأكثر إحالة"),
        data.topReferringDoctors, tr2("Scans", "أشعة"), QStringLiteral("No referral records found."), look.accent));
}

// The factory ignores the route arguments and returns a new, parentless screen on each call.
TRELLON_ROUTE("/partner/radiology", [](const RouteArgs&) { return new RadiologyDashboardScreen; });
