/*
 * Reads one partner record and writes it back under the same keys. The texts go through the strict
 * reader with the struct's defaults as fallbacks, while the id is parsed from its text form, so 7
 * and "7" both give 7.
 */
#include "features/distribution/data/network_partner.h"

#include "features/distribution/data/record_readers.h"

using namespace distribution_io;

NetworkPartner NetworkPartner::fromJson(const Json& json) {
    jsonio::requireObject(json, "a partner");
    NetworkPartner p;
    // An absent or unparsable id becomes 0, so several records may share that value.
    p.id = intFromText(json, "id");
    p.name = jsonio::strictText(json, "name", p.name);
    p.contactPerson = jsonio::strictText(json, "contact_person", p.contactPerson);
    p.phone = jsonio::strictText(json, "phone", p.phone);
    p.isActive = jsonio::strictFlag(json, "is_active", true);
    p.partnerType = jsonio::strictText(json, "partner_type", p.partnerType);
    return p;
}

Json NetworkPartner::toJson() const {
    return Json{{"id", id},
                {"name", jsonio::toJson(name)},
                {"contact_person", jsonio::toJson(contactPerson)},
                {"phone", jsonio::toJson(phone)},
                {"is_active", isActive},
                {"partner_type", jsonio::toJson(partnerType)}};
}
