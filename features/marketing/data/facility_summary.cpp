/*
 * Converts one drilldown row between JSON and its struct. The struct covers several kinds of
 * facility at once, so a given row may fill only some of the fields. Both directions use the same
 * keys, and a field added to one must be added to the other to survive a round trip.
 */
#include "features/marketing/data/facility_summary.h"

// Only a value that is no object is rejected; a key that a row does not carry does not fail it.
FacilitySummary FacilitySummary::fromJson(const jsonio::Json& json) {
    jsonio::requireObject(json, "FacilitySummary");
    FacilitySummary f;
    // The id is text here, unlike the integer ids of the directive, comment and stock records, so
    // it must not be treated as a number.
    f.id = jsonio::text(json, "id");
    f.name = jsonio::text(json, "name");
    f.contactPerson = jsonio::text(json, "contact_person");
    f.phone = jsonio::text(json, "phone");
    f.governorate = jsonio::text(json, "governorate");
    f.region = jsonio::text(json, "region");
    f.specialty = jsonio::text(json, "specialty");
    f.clinicName = jsonio::text(json, "clinic_name");
    // Counts and quantities are read as integers, while the amounts in currency go through real()
    // and keep their fraction.
    f.patientsCount = jsonio::integer(json, "patients_count");
    f.doctorsCount = jsonio::integer(json, "doctors_count");
    f.staffCount = jsonio::integer(json, "staff_count");
    f.prescriptionsCount = jsonio::integer(json, "prescriptions_count");
    f.catalogCount = jsonio::integer(json, "catalog_count");
    f.liveStockQty = jsonio::integer(json, "live_stock_qty");
    f.totalSalesYer = jsonio::real(json, "total_sales_yer");
    f.totalPurchasesYer = jsonio::real(json, "total_purchases_yer");
    f.skuCount = jsonio::integer(json, "sku_count");
    f.stockQty = jsonio::integer(json, "stock_qty");
    f.b2bSalesYer = jsonio::real(json, "b2b_sales_yer");
    f.mfgPurchasesYer = jsonio::real(json, "mfg_purchases_yer");
    f.partnerTypeDisplay = jsonio::text(json, "partner_type_display");
    f.onboardedBy = jsonio::text(json, "onboarded_by");
    f.repName = jsonio::text(json, "rep_name");
    return f;
}

// Every key is written whatever the row held, so a field left at 0 or empty appears too. A reader
// of the output cannot tell a count of 0 from one the row did not apply to.
jsonio::Json FacilitySummary::toJson() const {
    jsonio::Json json = jsonio::Json::object();
    json["id"] = jsonio::toJson(id);
    json["name"] = jsonio::toJson(name);
    json["contact_person"] = jsonio::toJson(contactPerson);
    json["phone"] = jsonio::toJson(phone);
    json["governorate"] = jsonio::toJson(governorate);
    json["region"] = jsonio::toJson(region);
    json["specialty"] = jsonio::toJson(specialty);
    json["clinic_name"] = jsonio::toJson(clinicName);
    json["patients_count"] = patientsCount;
    json["doctors_count"] = doctorsCount;
    json["staff_count"] = staffCount;
    json["prescriptions_count"] = prescriptionsCount;
    json["catalog_count"] = catalogCount;
    json["live_stock_qty"] = liveStockQty;
    json["total_sales_yer"] = totalSalesYer;
    json["total_purchases_yer"] = totalPurchasesYer;
    json["sku_count"] = skuCount;
    json["stock_qty"] = stockQty;
    json["b2b_sales_yer"] = b2bSalesYer;
    json["mfg_purchases_yer"] = mfgPurchasesYer;
    json["partner_type_display"] = jsonio::toJson(partnerTypeDisplay);
    json["onboarded_by"] = jsonio::toJson(onboardedBy);
    json["rep_name"] = jsonio::toJson(repName);
    return json;
}
