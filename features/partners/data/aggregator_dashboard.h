#pragma once

#include "core/models/json_io.h"
#include "features/partners/data/monthly_trend_point.h"
#include "features/partners/data/target_lead_summary.h"

#include <QString>

#include <vector>

// A booking platform's dispatch and commission figures.
// Every key of the table is read, shown or not; toJson writes the table's keys in table order, and keys the
// table does not name are not kept.
struct AggregatorDashboard {
    static constexpr const char* kTypeKey = "aggregator";
    static constexpr const char* kDefaultFailure = "Failed to load aggregator dashboard";

    QString partnerId;
    QString aggregatorName = QStringLiteral("Aggregator Platform");
    QString partnerType = QStringLiteral("aggregator");
    qint64 connectedClinicsCount = 0;
    qint64 connectedDoctorsCount = 0;
    qint64 connectedPharmaciesCount = 0;
    qint64 connectedLabsCount = 0;
    qint64 totalBookingsDispatched = 0;
    qint64 confirmedBookingsCount = 0;
    double bookingConversionRate = 0.0;
    double totalCommissionEarnedUsd = 0.0;
    jsonio::Json topBookingGovernorates = jsonio::Json::array();
    jsonio::Json topBookedSpecialties = jsonio::Json::array();
    jsonio::Json onboardingLeadsPipeline = jsonio::Json::array();
    std::vector<TargetLeadSummary> recentTargetLeads;
    std::vector<MonthlyTrendPoint> monthlyBookingTrends;

    static AggregatorDashboard fromJson(const jsonio::Json& json);
    jsonio::Json toJson() const;
};
