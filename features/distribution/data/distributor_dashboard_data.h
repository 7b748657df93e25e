#pragma once

#include "features/distribution/data/distributor_agreement.h"
#include "features/distribution/data/network_partner.h"
#include "features/distribution/data/onboarded_facility.h"
#include "features/distribution/data/payout_record.h"
#include "features/distribution/data/sub_distributor.h"

#include <QList>

#include <nlohmann/json.hpp>

// What the dashboard request answers, read from the reply's "data". The agreement is always there: a reply
// without one reads as the default terms.
struct DistributorDashboardData {
    DistributorAgreement agreement;
    QList<OnboardedFacility> clinics;
    QList<NetworkPartner> myPartners;
    QList<NetworkPartner> suppliers;
    QList<NetworkPartner> pharmacies;
    QList<NetworkPartner> labs;
    QList<NetworkPartner> rads;
    QList<SubDistributor> subDistributors;
    QList<PayoutRecord> payoutsLedger;
    double saasComm = 0.0;
    double posComm = 0.0;
    double supComm = 0.0;
    double grossCommission = 0.0;
    double pendingPayoutTotal = 0.0;
    double availableBalance = 0.0;

    // From "data" (absent reads as an empty object; any other kind than an object fails).
    static DistributorDashboardData fromData(const nlohmann::ordered_json* data);
};
