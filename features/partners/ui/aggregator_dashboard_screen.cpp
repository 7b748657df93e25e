/*
 * Fills the shared partner dashboard page with an aggregator's figures: a header card, a grid of
 * four key numbers and two chip sections. The base class is given the data source and calls back
 * for the title, the empty text and the sections. Each text is looked up when it is asked for, so
 * it follows the language in force at that moment.
 */
#include "features/partners/ui/aggregator_dashboard_screen.h"

#include "core/l10n/bilingual.h"
#include "core/l10n/number_text.h"
#include "features/partners/state/partner_dashboard_entries.h"
#include "features/partners/ui/partner_chip_section.h"
#include "features/partners/ui/partner_header_card.h"
#include "features/partners/ui/partner_kpi_grid.h"
#include "shell/router/app_routes.h"

#include <QVBoxLayout>

AggregatorDashboardScreen::AggregatorDashboardScreen(QWidget* parent)
    : PartnerDashboardScreen(aggregatorDashboardEntry(), parent) {
    setObjectName(QStringLiteral("AggregatorDashboardScreen"));
    // Called here because titleText and emptyText are virtual: while the base constructor runs,
    // calls can't reach the overrides of this class.
    retranslate();
}

QString AggregatorDashboardScreen::titleText() const {
    return tr2("Aggregator Channel & Commission Hub", "لوحة منصة الحجوزات الطبية");
}

QString AggregatorDashboardScreen::emptyText() const {
    return tr2("No Aggregator Data Found.", "لا توجد بيانات متاحة.");
}

// Adds the widgets from top to bottom in reading order; the column takes them over as it is
// filled.
void AggregatorDashboardScreen::buildSections(const AggregatorDashboard& data, QVBoxLayout* column) {
    // One look serves the header and both chip sections, so their colours stay matched.
    const PartnerLook look = partner_look::aggregator();
    column->addWidget(buildPartnerHeaderCard(
        {QStringLiteral("CHANNEL AGGREGATOR OS")}, data.aggregatorName,
        tr2("Channel bookings, acquired commissions, and multi-tenant facility integration network.",
            "إدارة قنوات الحجز المباشر، العمولات المكتسبة، وشبكة المستشفيات والأطباء المرتبطين."),
        look));
    // Numbers are wrapped by ltr so that signs and digits keep their order within Arabic text. The
    // conversion rate is not scaled here: a value of 62.5 shows as 62.5%, so the field has to hold
    // a percentage and not a fraction.
    column->addWidget(buildPartnerKpiGrid({
        buildPartnerKpiCard(tr2("Bookings Dispatched", "إجمالي الحجوزات"),
                            ltr(QString::number(data.totalBookingsDispatched)), material::blue,
                            QStringLiteral("phone_android")),
        buildPartnerKpiCard(tr2("Confirmed", "حجوزات مؤكدة"), ltr(QString::number(data.confirmedBookingsCount)),
                            material::green, QStringLiteral("verified")),
        buildPartnerKpiCard(tr2("Conversion %", "معدل الإكمال"),
                            ltr(shortestRealText(data.bookingConversionRate) + QLatin1Char('%')), material::orange,
                            QStringLiteral("speed")),
        buildPartnerKpiCard(tr2("Commission ($)", "العمولات المكتسبة"),
                            ltr(QLatin1Char('$') + groupedAmountText(data.totalCommissionEarnedUsd)), material::purple,
                            QStringLiteral("monetization_on")),
    }));
    column->addWidget(buildPartnerChipSection(
        tr2("🩺 Top Booked Medical Specialties", "🩺 التخصصات الأكثر طلباً عبر المنصة"),
        data.topBookedSpecialties, "specialty", "bookings", QStringLiteral("medical_services"), look.accent));
    // Counts come from the same "bookings" key as above; only the list and the key of the name
    // differ.
    column->addWidget(buildPartnerChipSection(tr2("📍 Geographic Penetration", "📍 المحافظات الأكثر نشاطاً في الحجوزات"),
                                              data.topBookingGovernorates, "governorate", "bookings",
                                              QStringLiteral("location_on"), look.accent));
}

// The route takes no arguments, and each call of the factory makes a new screen.
TRELLON_ROUTE("/partner/aggregator", [](const RouteArgs&) { return new AggregatorDashboardScreen; });
