#pragma once

#include "core/models/json_io.h"
#include "features/partners/data/monthly_trend_point.h"
#include "features/partners/data/referral_doctor.h"
#include "features/partners/data/referring_clinic.h"
#include "features/partners/data/target_lead_summary.h"

#include <QString>

#include <vector>

// An imaging centre's scan, PACS link and modality figures with its referring doctors.
// Every key of the table is read, shown or not; toJson writes the table's keys in table order, and keys the
// table does not name are not kept.
struct RadiologyDashboard {
    static constexpr const char* kTypeKey = "radiology";
    static constexpr const char* kDefaultFailure = "Failed to load radiology marketing dashboard";

    QString tenantId;
    QString tenantName = QStringLiteral("Radiology Center");
    QString partnerType = QStringLiteral("radiology");
    qint64 totalImagingOrdersReceived = 0;
    qint64 completedScansCount = 0;
    qint64 pacsDicomLinksGenerated = 0;
    jsonio::Json modalityBreakdown = jsonio::Json::object();
    jsonio::Json topReferringSpecialties = jsonio::Json::array();
    std::vector<ReferralDoctor> topReferringDoctors;
    std::vector<ReferringClinic> topReferringClinics;
    qint64 crmLeadsCount = 0;
    std::vector<TargetLeadSummary> recentTargetLeads;
    std::vector<MonthlyTrendPoint> monthlyScansTrends;

    static RadiologyDashboard fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;
};
