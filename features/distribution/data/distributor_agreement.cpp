/*
 * Converts the agreement between JSON and its struct. Reading checks for an object first, then
 * takes each field through a shared reader; writing produces the same keys.
 */
#include "features/distribution/data/distributor_agreement.h"

#include "features/distribution/data/record_readers.h"

using namespace distribution_io;

DistributorAgreement DistributorAgreement::fromJson(const Json& json) {
    jsonio::requireObject(json, "the agreement");
    DistributorAgreement a;
    a.saasCommissionPercent = realFromText(json, "saas_commission_percent");
    a.supplierCommissionPercent = realFromText(json, "supplier_commission_percent");
    a.posCommissionPercent = realFromText(json, "pos_commission_percent");
    a.totalWithdrawn = realFromText(json, "total_withdrawn");
    // The fallback true matches the member's own default.
    a.isActive = jsonio::strictFlag(json, "is_active", true);
    return a;
}

// Keys must stay in step with fromJson(): a new field belongs in both. Amounts are written as JSON
// numbers.
Json DistributorAgreement::toJson() const {
    return Json{{"saas_commission_percent", saasCommissionPercent},
                {"supplier_commission_percent", supplierCommissionPercent},
                {"pos_commission_percent", posCommissionPercent},
                {"total_withdrawn", totalWithdrawn},
                {"is_active", isActive}};
}
