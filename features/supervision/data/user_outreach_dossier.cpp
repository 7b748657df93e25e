/*
 * Builds a user's dossier from the "data" object of a reply. Profile texts fall back to the
 * struct's defaults, the nested records go through their own readers, and the outreach logs stay
 * raw JSON. An exception from a reader leaves before a dossier is returned, so the caller gets no
 * half-filled one.
 */
#include "features/supervision/data/user_outreach_dossier.h"

#include "core/models/json_io.h"
#include "features/supervision/data/dossier_fields.h"

QList<nlohmann::ordered_json> dossierObjectList(const nlohmann::ordered_json& object, std::string_view key) {
    QList<nlohmann::ordered_json> list;
    const nlohmann::ordered_json* value = jsonio::member(object, key);
    if (!value) return list;
    if (!value->is_array()) throw jsonio::JsonShapeError("\"" + std::string(key) + "\" is not a list");
    for (const auto& element : *value) {
        if (!element.is_object()) throw jsonio::JsonShapeError("an element of \"" + std::string(key) + "\" is not an object");
        // The element is copied, so the list does not depend on the reply body it came from.
        list.push_back(element);
    }
    return list;
}

UserOutreachDossier UserOutreachDossier::fromJson(const Json& json) {
    jsonio::requireObject(json, "\"data\"");
    UserOutreachDossier dossier;
    dossier.id = dossierInteger(json, "id");
    dossier.username = jsonio::text(json, "username");
    dossier.fullName = jsonio::text(json, "full_name", dossier.fullName);
    dossier.phone = jsonio::text(json, "phone");
    dossier.email = jsonio::text(json, "email");
    dossier.role = jsonio::text(json, "role", dossier.role);
    dossier.roleDisplay = jsonio::text(json, "role_display", dossier.roleDisplay);
    dossier.facilityDisplay = jsonio::text(json, "facility_display", dossier.facilityDisplay);
    dossier.dateJoined = jsonio::text(json, "date_joined");
    dossier.leadId = jsonio::optText(json, "lead_id");
    dossier.adoption = jsonio::optRecord<AdoptionMetrics>(json, "adoption").value_or(AdoptionMetrics{});
    // The list read here is a temporary that lives until the loop ends, so its notes can be moved
    // out rather than copied.
    for (OutreachNote& note : jsonio::recordList<OutreachNote>(json, "threads")) dossier.threads.push_back(std::move(note));
    dossier.outreachLogs = dossierObjectList(json, "outreach_logs");
    return dossier;
}
