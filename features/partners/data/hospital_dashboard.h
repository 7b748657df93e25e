#pragma once

#include "core/models/json_io.h"
#include "features/partners/data/monthly_trend_point.h"
#include "features/partners/data/referral_doctor.h"
#include "features/partners/data/target_lead_summary.h"

#include <QString>

#include <vector>

// A hospital's marketing figures, as the server computes them.
// Every key of the table is read, shown or not; toJson writes the table's keys in table order, and keys the
// table does not name are not kept.
struct HospitalDashboard {
    static constexpr const char* kTypeKey = "hospital";
    static constexpr const char* kDefaultFailure = "Failed to load hospital marketing dashboard";

    QString clinicId;
    QString hospitalName = QStringLiteral("Hospital Center");
    QString facilityType = QStringLiteral("hospital");
    qint64 totalAdmissionsCount = 0;
    double occupancyRatePercentage = 0.0;
    qint64 surgeriesPerformedCount = 0;
    qint64 erTriagesTotal = 0;
    qint64 totalExternalReferralsIn = 0;
    qint64 totalReferralsCompleted = 0;
    std::vector<ReferralDoctor> topExternalReferralDoctors;
    jsonio::Json departmentVolumes = jsonio::Json::array();
    qint64 corporateLeadsCount = 0;
    qint64 wonPartnershipsCount = 0;
    std::vector<TargetLeadSummary> recentTargetLeads;
    std::vector<MonthlyTrendPoint> monthlyAdmissionTrends;

    static HospitalDashboard fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;
};
