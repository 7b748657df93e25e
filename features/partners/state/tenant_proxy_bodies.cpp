/*
 * Turns what three sheets collect as typed text into the JSON bodies of the ward, department and
 * hire requests, and supplies the value and label pairs those sheets offer. Checking and building
 * are separate steps: canSubmit tests an input, while the body functions build from whatever they
 * are given. Trimming, upper-casing and number parsing happen only while a body is built, so the
 * input structs keep the text as the user typed it.
 */
#include "features/partners/state/tenant_proxy_bodies.h"

#include "core/models/json_io.h"

using Json = nlohmann::ordered_json;

namespace {

// A missing id becomes an explicit null, so the key it is stored under is present in the body
// either way.
Json tenantProxyOptionalId(const std::optional<qint64>& id) { return id ? Json(*id) : Json(nullptr); }

// The fallback stands in only when parseInteger gives no value; a number that parses goes out as
// it is, with no range check here.
qint64 tenantProxyCount(const QString& text, qint64 fallback) {
    return jsonio::parseInteger(text.toStdString()).value_or(fallback);
}

}  // namespace

// Built on the first call and kept until the process ends, so callers may hold on to the
// reference.
const std::vector<TenantChoice>& wardKinds() {
    static const std::vector<TenantChoice> kinds = {{"general_medical", "General Medical"},
                                                    {"icu", "Intensive Care Unit (ICU)"},
                                                    {"maternity", "Maternity / OBGYN"},
                                                    {"pediatric", "Pediatrics Ward"},
                                                    {"isolation", "Isolation Ward (Quarantine)"}};
    return kinds;
}

const std::vector<TenantChoice>& staffRoleKinds() {
    static const std::vector<TenantChoice> kinds = {{"doctor", "Doctor / Specialist"},
                                                    {"nurse", "Registered Nurse (Ward)"},
                                                    {"receptionist", "Receptionist / Front-Desk"},
                                                    {"cashier", "POS Cashier / accountant"},
                                                    {"ipd_manager", "IPD / Ward Manager"},
                                                    {"internal_pharmacy", "Hospital Pharmacist"}};
    return kinds;
}

const std::vector<TenantChoice>& doctorSpecializations() {
    static const std::vector<TenantChoice> kinds = {
        {"general_surgery", "General Surgery"}, {"orthopedics", "Orthopedics"}, {"internal_medicine", "Internal Medicine"},
        {"pediatrics", "Pediatrics"},           {"cardiology", "Cardiology"},   {"obgyn", "OB/GYN"},
        {"dentistry_orthodontics", "Dentistry"}};
    return kinds;
}

bool canSubmit(const WardInput& input) { return !input.name.isEmpty(); }
// The code is required as well as the name; the clinical flag has a default and needs no check.
bool canSubmit(const DepartmentInput& input) { return !input.name.isEmpty() && !input.code.isEmpty(); }
bool canSubmit(const StaffHireInput& input) { return !input.firstName.isEmpty() && !input.phone.isEmpty(); }

// With an untouched form, capacity "10" and beds "5" become the integers 10 and 5, the same
// numbers the fallbacks give. A prefix typed as " icu " goes out as "ICU". Floor, rate and gender
// restriction are constants, since WardInput has no fields for them.
Json wardBody(const WardInput& input) {
    return Json{{"name", input.name.trimmed().toStdString()},
                {"ward_type", input.wardType.toStdString()},
                {"floor", "1st Floor"},
                {"daily_rate", 0.0},
                {"gender_restriction", "unisex"},
                {"total_capacity", tenantProxyCount(input.capacity, 10)},
                {"bed_count", tenantProxyCount(input.beds, 5)},
                {"bed_prefix", input.prefix.trimmed().toUpper().toStdString()},
                {"department_id", tenantProxyOptionalId(input.departmentId)}};
}

Json departmentBody(const DepartmentInput& input) {
    return Json{{"name", input.name.trimmed().toStdString()},
                {"code", input.code.trimmed().toUpper().toStdString()},
                {"is_clinical", input.clinical}};
}

// The password is the one typed text sent without trimming, because spaces in it count.
// Specialization has a default in StaffHireInput, so a receptionist's input carries
// "general_surgery" too; the role test turns it into null for everyone but a doctor.
Json staffHireBody(const StaffHireInput& input) {
    return Json{{"first_name", input.firstName.trimmed().toStdString()},
                {"last_name", input.lastName.trimmed().toStdString()},
                {"phone_number", input.phone.trimmed().toStdString()},
                {"phone_code", "+967"},
                {"role", input.role.toStdString()},
                {"password", input.password.toStdString()},
                {"department_id", tenantProxyOptionalId(input.departmentId)},
                {"specialization", input.role == QStringLiteral("doctor") ? Json(input.specialization.toStdString())
                                                                          : Json(nullptr)}};
}
