/*
 * Turns the "data" object of a doctor dashboard reply into a record and the record back into JSON.
 * PartnerDashboardRepository::fetch checks that "data" is an object before it calls fromJson, so
 * the check is not repeated here. Numbers and texts fall back to defaults, while a list or object
 * key holding another kind of value throws and no record comes out. Both methods use the same
 * keys, so a new field needs a line in each of them as well as in the struct.
 */
#include "features/partners/data/doctor_dashboard.h"

#include "features/partners/data/partner_record_readers.h"

DoctorDashboard DoctorDashboard::fromJson(const jsonio::Json& json) {
    using namespace partner_io;
    DoctorDashboard r;
    r.doctorId = integer(json, "doctor_id");
    // The field's own initial value is passed as the fallback, which keeps the default text in the
    // struct alone.
    r.doctorName = text(json, "doctor_name", r.doctorName);
    r.specialization = text(json, "specialization", r.specialization);
    r.clinicName = text(json, "clinic_name", r.clinicName);
    r.totalAppointmentsAllTime = integer(json, "total_appointments_all_time");
    r.appointmentsThisMonth = integer(json, "appointments_this_month");
    r.completedConsultationsCount = integer(json, "completed_consultations_count");
    r.newPatientAcquisitionRate = real(json, "new_patient_acquisition_rate");
    r.totalPrescriptionsWritten = integer(json, "total_prescriptions_written");
    r.totalLabRequestsMade = integer(json, "total_lab_requests_made");
    r.totalRadiologyRequestsMade = integer(json, "total_radiology_requests_made");
    // The 5.0 has to be given here because real falls back to 0.0: without it, a reply with no
    // "average_rating" would overwrite the struct's 5.0 with 0.0.
    r.averageRating = real(json, "average_rating", 5.0);
    r.totalReviewsCount = integer(json, "total_reviews_count");
    r.ratingBreakdown = object(json, "rating_breakdown");
    r.medRepVisitsReceivedCount = integer(json, "med_rep_visits_received_count");
    r.recentRepVisits = objectList(json, "recent_rep_visits");
    r.monthlyPatientTrends = records<MonthlyTrendPoint>(json, "monthly_patient_trends");
    return r;
}

jsonio::Json DoctorDashboard::toJson() const {
    // nlohmann has no conversion for QString, so texts go through jsonio::toJson; counts, rates
    // and kept JSON go in directly.
    return {{"doctor_id", doctorId},
            {"doctor_name", jsonio::toJson(doctorName)},
            {"specialization", jsonio::toJson(specialization)},
            {"clinic_name", jsonio::toJson(clinicName)},
            {"total_appointments_all_time", totalAppointmentsAllTime},
            {"appointments_this_month", appointmentsThisMonth},
            {"completed_consultations_count", completedConsultationsCount},
            {"new_patient_acquisition_rate", newPatientAcquisitionRate},
            {"total_prescriptions_written", totalPrescriptionsWritten},
            {"total_lab_requests_made", totalLabRequestsMade},
            {"total_radiology_requests_made", totalRadiologyRequestsMade},
            {"average_rating", averageRating},
            {"total_reviews_count", totalReviewsCount},
            {"rating_breakdown", ratingBreakdown},
            {"med_rep_visits_received_count", medRepVisitsReceivedCount},
            {"recent_rep_visits", recentRepVisits},
            {"monthly_patient_trends", jsonio::recordsToJson(monthlyPatientTrends)}};
}
