/*
 * Reads one staff member from JSON and writes it back under the same keys, with the struct's
 * initial values standing in for absent names of role, department and person.
 */
#include "features/partners/data/facility_staff_member.h"

#include "core/models/json_io.h"

using Json = jsonio::Json;

FacilityStaffMember FacilityStaffMember::fromJson(const Json& json) {
    jsonio::requireObject(json, "a staff member");
    FacilityStaffMember m;
    m.id = jsonio::integer(json, "id", 0);
    m.firstName = jsonio::text(json, "first_name");
    m.lastName = jsonio::text(json, "last_name");
    // The full name has its own key and is not put together from the other two: first "A" and last
    // "B" without "full_name" leave "Unknown Personnel".
    m.fullName = jsonio::text(json, "full_name", m.fullName);
    m.phone = jsonio::text(json, "phone");
    m.email = jsonio::text(json, "email");
    m.role = jsonio::text(json, "role", m.role);
    m.roleDisplay = jsonio::text(json, "role_display", m.roleDisplay);
    m.departmentName = jsonio::text(json, "department_name", m.departmentName);
    // Unlike the texts above, a flag of the wrong kind throws, so the member is not returned at
    // all.
    m.isActive = jsonio::strictFlag(json, "is_active", true);
    return m;
}

Json FacilityStaffMember::toJson() const {
    return Json{{"id", id},
                {"first_name", jsonio::toJson(firstName)},
                {"last_name", jsonio::toJson(lastName)},
                {"full_name", jsonio::toJson(fullName)},
                {"phone", jsonio::toJson(phone)},
                {"email", jsonio::toJson(email)},
                {"role", jsonio::toJson(role)},
                {"role_display", jsonio::toJson(roleDisplay)},
                {"department_name", jsonio::toJson(departmentName)},
                {"is_active", isActive}};
}
