#pragma once

#include "core/models/json_io.h"
#include "features/partners/data/monthly_trend_point.h"
#include "features/partners/data/referral_doctor.h"
#include "features/partners/data/referring_clinic.h"
#include "features/partners/data/target_lead_summary.h"

#include <QString>

#include <vector>

// A diagnostic laboratory's order figures and where its referrals come from.
// Every key of the table is read, shown or not; toJson writes the table's keys in table order, and keys the
// table does not name are not kept.
struct LaboratoryDashboard {
    static constexpr const char* kTypeKey = "laboratory";
    static constexpr const char* kDefaultFailure = "Failed to load laboratory marketing dashboard";

    QString tenantId;
    QString tenantName = QStringLiteral("Diagnostic Laboratory");
    QString partnerType = QStringLiteral("laboratory");
    qint64 totalLabOrdersReceived = 0;
    qint64 completedTestsCount = 0;
    qint64 pendingTestsCount = 0;
    double completionRatePercentage = 0.0;
    double estimatedTestingRevenue = 0.0;
    jsonio::Json topTestCategories = jsonio::Json::array();
    qint64 activeOrderingDoctorsCount = 0;
    std::vector<ReferralDoctor> topReferringDoctors;
    std::vector<ReferringClinic> topReferringClinics;
    qint64 crmLeadsCount = 0;
    qint64 crmConvertedCount = 0;
    std::vector<TargetLeadSummary> recentTargetLeads;
    std::vector<MonthlyTrendPoint> monthlyOrdersTrends;

    static LaboratoryDashboard fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;
};
