/*
 * Reads one payout ledger entry and writes it back under the same keys.
 */
#include "features/distribution/data/payout_record.h"

#include "features/distribution/data/record_readers.h"

using namespace distribution_io;

PayoutRecord PayoutRecord::fromJson(const Json& json) {
    jsonio::requireObject(json, "a payout");
    PayoutRecord p;
    p.id = intFromText(json, "id");
    // "150.50" gives 150.5. An absent or unparsable amount gives 0.0, the same as a real zero.
    p.amount = realFromText(json, "amount");
    p.currency = jsonio::strictText(json, "currency", p.currency);
    // Stays text and is never parsed here, so its format is not checked.
    p.date = jsonio::strictText(json, "date");
    p.status = jsonio::strictText(json, "status", p.status);
    p.justification = jsonio::strictText(json, "justification");
    return p;
}

// The id and amount go out as JSON numbers even if they came in as text.
Json PayoutRecord::toJson() const {
    return Json{{"id", id},
                {"amount", amount},
                {"currency", jsonio::toJson(currency)},
                {"date", jsonio::toJson(date)},
                {"status", jsonio::toJson(status)},
                {"justification", jsonio::toJson(justification)}};
}
