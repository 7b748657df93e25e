/*
 * Reads and writes a follow-up user as JSON and derives the number to dial. Both directions use
 * the same keys, so a renamed key has to change in both. Defaults come from the struct, and the
 * phone code and number stay separate until they are joined on request.
 */
#include "features/supervision/data/follow_up_user.h"

#include "core/models/json_io.h"

FollowUpUser FollowUpUser::fromJson(const Json& json) {
    jsonio::requireObject(json, "user");
    FollowUpUser user;
    user.id = jsonio::integer(json, "id");
    user.username = jsonio::text(json, "username");
    user.firstName = jsonio::text(json, "first_name");
    user.lastName = jsonio::text(json, "last_name");
    user.fullName = jsonio::text(json, "full_name", user.fullName);
    user.email = jsonio::text(json, "email");
    user.phoneCode = jsonio::text(json, "phone_code", user.phoneCode);
    user.phoneNumber = jsonio::text(json, "phone_number");
    user.role = jsonio::text(json, "role", user.role);
    user.roleDisplay = jsonio::text(json, "role_display", user.roleDisplay);
    user.specialization = jsonio::text(json, "specialization");
    user.facilityName = jsonio::text(json, "facility_name");
    user.facilityType = jsonio::text(json, "facility_type");
    // The fallback is passed as true because the reader's usual one is false, as other flags here
    // rely on; without it a user lacking the key would show as inactive.
    user.isActive = jsonio::strictFlag(json, "is_active", true);
    user.dateJoined = jsonio::text(json, "date_joined");
    // Stays optional, so a user with no recorded login differs from one with an empty text.
    user.lastLogin = jsonio::optText(json, "last_login");
    user.notes = jsonio::text(json, "notes");
    return user;
}

// Writes the phone code and number as stored; the joined form is left out because it can be
// derived again.
FollowUpUser::Json FollowUpUser::toJson() const {
    return Json{{"id", id},
                {"username", jsonio::toJson(username)},
                {"first_name", jsonio::toJson(firstName)},
                {"last_name", jsonio::toJson(lastName)},
                {"full_name", jsonio::toJson(fullName)},
                {"email", jsonio::toJson(email)},
                {"phone_code", jsonio::toJson(phoneCode)},
                {"phone_number", jsonio::toJson(phoneNumber)},
                {"role", jsonio::toJson(role)},
                {"role_display", jsonio::toJson(roleDisplay)},
                {"specialization", jsonio::toJson(specialization)},
                {"facility_name", jsonio::toJson(facilityName)},
                {"facility_type", jsonio::toJson(facilityType)},
                {"is_active", isActive},
                {"date_joined", jsonio::toJson(dateJoined)},
                {"last_login", jsonio::toJson(lastLogin)},
                {"notes", jsonio::toJson(notes)}};
}

// With "+967" and "12-34 5" the result is "+96712345". Other characters, such as brackets, stay
// in. An empty number still returns the bare code, so a non-empty result does not prove there is a
// number.
QString FollowUpUser::contactNumber() const {
    QString number = phoneCode + phoneNumber;
    number.remove(QLatin1Char(' '));
    number.remove(QLatin1Char('-'));
    return number;
}
