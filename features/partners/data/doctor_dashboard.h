#pragma once

#include "core/models/json_io.h"
#include "features/partners/data/monthly_trend_point.h"

#include <QString>

#include <vector>

// A physician's practice figures: rating, bookings, prescriptions and representative visits.
// Every key of the table is read, shown or not; toJson writes the table's keys in table order, and keys the
// table does not name are not kept.
struct DoctorDashboard {
    static constexpr const char* kTypeKey = "doctor";
    static constexpr const char* kDefaultFailure = "Failed to load doctor CRM dashboard";

    qint64 doctorId = 0;
    QString doctorName = QStringLiteral("Doctor Profile");
    QString specialization = QStringLiteral("Specialist");
    QString clinicName = QStringLiteral("Clinical Practice");
    qint64 totalAppointmentsAllTime = 0;
    qint64 appointmentsThisMonth = 0;
    qint64 completedConsultationsCount = 0;
    double newPatientAcquisitionRate = 0.0;
    qint64 totalPrescriptionsWritten = 0;
    qint64 totalLabRequestsMade = 0;
    qint64 totalRadiologyRequestsMade = 0;
    double averageRating = 5.0;
    qint64 totalReviewsCount = 0;
    jsonio::Json ratingBreakdown = jsonio::Json::object();
    qint64 medRepVisitsReceivedCount = 0;
    jsonio::Json recentRepVisits = jsonio::Json::array();
    std::vector<MonthlyTrendPoint> monthlyPatientTrends;

    static DoctorDashboard fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;
};
