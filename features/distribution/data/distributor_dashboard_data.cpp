/*
 * Turns the reply's "data" into one DistributorDashboardData value: first the agreement, then the
 * record lists, then the amounts. The lists share one template that differs only in element type
 * and key, and the amounts go through realFromText, so 12 and "12" give the same figure and an
 * unparsable one gives 0.0. A throw on the way leaves the caller with no half-filled result.
 */
#include "features/distribution/data/distributor_dashboard_data.h"

#include "features/distribution/data/record_readers.h"

using namespace distribution_io;

namespace {

template <class T>
QList<T> listOfDistributorDashboardData(const Json& json, std::string_view key) {
    // recordList gives a std::vector while the struct holds QLists; the move iterators hand each
    // record over instead of copying its strings.
    std::vector<T> records = jsonio::recordList<T>(json, key);
    return QList<T>(std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
}

}  // namespace

DistributorDashboardData DistributorDashboardData::fromData(const Json* data) {
    // Static, so the reference taken below stays valid for a null pointer and no object is built
    // per call.
    static const Json empty = Json::object();
    // Only a null pointer counts as absent: a pointer to a JSON null, a list or a number throws
    // here.
    if (data && !data->is_object()) throw jsonio::JsonShapeError("the dashboard's \"data\" is not an object");
    const Json& json = data ? *data : empty;
    DistributorDashboardData d;
    if (auto agreement = jsonio::optRecord<DistributorAgreement>(json, "agreement")) d.agreement = *agreement;
    d.clinics = listOfDistributorDashboardData<OnboardedFacility>(json, "clinics_data");
    d.myPartners = listOfDistributorDashboardData<NetworkPartner>(json, "my_partners");
    d.suppliers = listOfDistributorDashboardData<NetworkPartner>(json, "my_suppliers");
    d.pharmacies = listOfDistributorDashboardData<NetworkPartner>(json, "my_pharmacies");
    d.labs = listOfDistributorDashboardData<NetworkPartner>(json, "my_labs");
    d.rads = listOfDistributorDashboardData<NetworkPartner>(json, "my_rads");
    d.subDistributors = listOfDistributorDashboardData<SubDistributor>(json, "sub_distributors");
    d.payoutsLedger = listOfDistributorDashboardData<PayoutRecord>(json, "payouts_ledger");
    d.saasComm = realFromText(json, "saas_comm");
    d.posComm = realFromText(json, "pos_comm");
    d.supComm = realFromText(json, "sup_comm");
    d.grossCommission = realFromText(json, "gross_commission");
    d.pendingPayoutTotal = realFromText(json, "pending_payout_total");
    d.availableBalance = realFromText(json, "available_balance");
    return d;
}
