/*
 * Converts a sample request from and to JSON under the same key names in both directions, so a key
 * renamed on one side must be renamed on the other.
 */
#include "features/marketing/data/sample_request.h"

SampleRequest SampleRequest::fromJson(const jsonio::Json& json) {
    jsonio::requireObject(json, "SampleRequest");
    SampleRequest request;
    request.id = jsonio::integer(json, "id");
    request.collateral = jsonio::integer(json, "collateral");
    // The helper gets the whole record, not the nested object, because it looks up
    // "collateral_details" itself.
    request.collateralDetails = marketing_detail::collateralDetails(json);
    request.requestedQty = jsonio::integer(json, "requested_qty");
    // Passes the member's own initial value as the fallback, so "pending" is spelled only in the
    // struct.
    request.status = jsonio::text(json, "status", request.status);
    request.managerNotes = jsonio::text(json, "manager_notes");
    request.createdAt = jsonio::text(json, "created_at");
    return request;
}

jsonio::Json SampleRequest::toJson() const {
    jsonio::Json json = jsonio::Json::object();
    json["id"] = id;
    json["collateral"] = collateral;
    json["collateral_details"] = collateralDetails.toJson();
    json["requested_qty"] = requestedQty;
    json["status"] = jsonio::toJson(status);
    json["manager_notes"] = jsonio::toJson(managerNotes);
    json["created_at"] = jsonio::toJson(createdAt);
    return json;
}
