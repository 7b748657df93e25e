/*
 * Converts the dashboard between JSON and the struct, one line per key in each direction. Figures
 * and texts become typed fields, two lists become vectors of records, and three lists stay as
 * JSON. A new key needs a field, a line in fromJson and a line in toJson, or it is lost on a round
 * trip.
 */
#include "features/partners/data/aggregator_dashboard.h"

#include "features/partners/data/partner_record_readers.h"

AggregatorDashboard AggregatorDashboard::fromJson(const jsonio::Json& json) {
    using namespace partner_io;
    AggregatorDashboard r;
    r.partnerId = text(json, "partner_id");
    // The field's own initial value is passed as the fallback, so the default names are written
    // only in the struct.
    r.aggregatorName = text(json, "aggregator_name", r.aggregatorName);
    r.partnerType = text(json, "partner_type", r.partnerType);
    r.connectedClinicsCount = integer(json, "connected_clinics_count");
    r.connectedDoctorsCount = integer(json, "connected_doctors_count");
    r.connectedPharmaciesCount = integer(json, "connected_pharmacies_count");
    r.connectedLabsCount = integer(json, "connected_labs_count");
    r.totalBookingsDispatched = integer(json, "total_bookings_dispatched");
    r.confirmedBookingsCount = integer(json, "confirmed_bookings_count");
    r.bookingConversionRate = real(json, "booking_conversion_rate");
    r.totalCommissionEarnedUsd = real(json, "total_commission_earned_usd");
    // These three lists are held as JSON, so the shape of their entries is left to whoever reads
    // them.
    r.topBookingGovernorates = objectList(json, "top_booking_governorates");
    r.topBookedSpecialties = objectList(json, "top_booked_specialties");
    r.onboardingLeadsPipeline = objectList(json, "onboarding_leads_pipeline");
    // The entries of these two lists are turned into their record types here, and recordsToJson
    // turns them back.
    r.recentTargetLeads = records<TargetLeadSummary>(json, "recent_target_leads");
    r.monthlyBookingTrends = records<MonthlyTrendPoint>(json, "monthly_booking_trends");
    return r;
}

// Writes each key even when its field still has its default. Numbers go in directly, while QString
// needs jsonio::toJson because the JSON type does not know it.
jsonio::Json AggregatorDashboard::toJson() const {
    return {{"partner_id", jsonio::toJson(partnerId)},
            {"aggregator_name", jsonio::toJson(aggregatorName)},
            {"partner_type", jsonio::toJson(partnerType)},
            {"connected_clinics_count", connectedClinicsCount},
            {"connected_doctors_count", connectedDoctorsCount},
            {"connected_pharmacies_count", connectedPharmaciesCount},
            {"connected_labs_count", connectedLabsCount},
            {"total_bookings_dispatched", totalBookingsDispatched},
            {"confirmed_bookings_count", confirmedBookingsCount},
            {"booking_conversion_rate", bookingConversionRate},
            {"total_commission_earned_usd", totalCommissionEarnedUsd},
            {"top_booking_governorates", topBookingGovernorates},
            {"top_booked_specialties", topBookedSpecialties},
            {"onboarding_leads_pipeline", onboardingLeadsPipeline},
            {"recent_target_leads", jsonio::recordsToJson(recentTargetLeads)},
            {"monthly_booking_trends", jsonio::recordsToJson(monthlyBookingTrends)}};
}
