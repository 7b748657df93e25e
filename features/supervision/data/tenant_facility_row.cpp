/*
 * Turns one JSON row into a facility value, with the default texts kept in a single place, the
 * struct's own initialisers.
 */
#include "features/supervision/data/tenant_facility_row.h"

#include "core/models/json_io.h"

TenantFacilityRow TenantFacilityRow::fromJson(const jsonio::Json& json) {
    jsonio::requireObject(json, "facility row");
    TenantFacilityRow row;
    row.leadId = jsonio::text(json, "lead_id");
    // The fallback is the field's present value, still the struct's default here: a row without
    // this key keeps "Facility". The type and the representative below work likewise.
    row.facilityName = jsonio::text(json, "facility_name", row.facilityName);
    row.leadTypeDisplay = jsonio::text(json, "lead_type_display", row.leadTypeDisplay);
    row.contactPerson = jsonio::text(json, "contact_person");
    row.phone = jsonio::text(json, "phone");
    row.regionName = jsonio::text(json, "region_name");
    row.assignedRep = jsonio::text(json, "assigned_rep", row.assignedRep);
    // Newer servers send the camel-case key; a present camel-case value wins, even false.
    row.isActiveTenant = jsonio::member(json, "isActiveTenant")
                             ? jsonio::strictFlag(json, "isActiveTenant")
                             : jsonio::strictFlag(json, "is_active_tenant");
    row.visitsLogged = jsonio::integer(json, "visits_logged");
    return row;
}
