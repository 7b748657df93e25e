#pragma once

#include "core/models/json_io.h"
#include "features/partners/data/monthly_trend_point.h"
#include "features/partners/data/referral_doctor.h"
#include "features/partners/data/referring_clinic.h"
#include "features/partners/data/target_lead_summary.h"

#include <QString>

#include <vector>

// A pharmacy's e-prescription, delivery and B2B figures with its prescribers and target leads.
// Every key of the table is read, shown or not; toJson writes the table's keys in table order, and keys the
// table does not name are not kept.
struct PharmacyDashboard {
    static constexpr const char* kTypeKey = "pharmacy";
    static constexpr const char* kDefaultFailure = "Failed to load pharmacy marketing dashboard";

    QString tenantId;
    QString tenantName = QStringLiteral("Pharmacy Node");
    QString partnerType = QStringLiteral("pharmacy");
    qint64 totalPrescriptionsReceived = 0;
    qint64 prescriptionsDispensed = 0;
    qint64 homeDeliveryOrders = 0;
    double dispenseConversionRate = 0.0;
    double totalDispensedRevenueYer = 0.0;
    qint64 activeB2bContractsCount = 0;
    double totalB2bSavingsEstUsd = 0.0;
    qint64 activePrescribingDoctorsCount = 0;
    std::vector<ReferralDoctor> topReferringDoctors;
    std::vector<ReferringClinic> topReferringClinics;
    qint64 assignedLeadsCount = 0;
    qint64 wonLeadsCount = 0;
    std::vector<TargetLeadSummary> recentTargetLeads;
    std::vector<MonthlyTrendPoint> monthlyRxTrends;

    static PharmacyDashboard fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;
};
