/*
 * Converts a user between the server's JSON and the app's record. Reading starts from a record
 * that holds its defaults and replaces them field by field through the jsonio readers, so a
 * missing, null or unreadable scalar leaves a default or an absent value instead of failing.
 * Writing puts out every field, absent ones as null, which the reader takes as absent again.
 */
#include "core/models/app_user.h"

AppUser AppUser::fromJson(const jsonio::Json& json) {
    // Must come first: the readers see a non-object as having no keys, so without this check an
    // array would pass as a user made of defaults.
    jsonio::requireObject(json, "AppUser");
    AppUser u;
    u.id = jsonio::integer(json, "id");
    u.username = jsonio::text(json, "username");
    u.email = jsonio::text(json, "email");
    // The field's own initializer is the fallback, so the default is stated once, in the struct.
    u.role = jsonio::text(json, "role", u.role);
    u.firstName = jsonio::optText(json, "first_name");
    u.lastName = jsonio::optText(json, "last_name");
    // Assigned only when one of the keys has a value, so the struct's default survives otherwise.
    // An empty "full_name" counts as present and gives an empty name, without a look at
    // "username".
    if (auto name = jsonio::optText(json, {"full_name", "username"})) u.fullName = std::move(*name);
    u.phoneCode = jsonio::text(json, "phone_code", u.phoneCode);
    u.phoneNumber = jsonio::optText(json, "phone_number");
    u.city = jsonio::optText(json, "city");
    u.country = jsonio::optText(json, "country");
    u.profilePicture = jsonio::optText(json, "profile_picture");
    u.clinicId = jsonio::optText(json, "clinic_id");
    u.clinicName = jsonio::optText(json, "clinic_name");
    u.clinicLogo = jsonio::optText(json, "clinic_logo");
    u.clinicPrimaryColor = jsonio::optText(json, "clinic_primary_color");
    u.clinicAddress = jsonio::optText(json, "clinic_address");
    u.clinicFacilityType = jsonio::optText(json, "clinic_facility_type");
    // Null counts as missing here: a null "partner_organization_id" beside "partner_organization":
    // 7 gives "7".
    u.partnerOrganizationId = jsonio::optText(json, {"partner_organization_id", "partner_organization"});
    u.partnerName = jsonio::optText(json, {"partner_name", "organization_name"});
    u.partnerLogo = jsonio::optText(json, "partner_logo");
    u.doctorBio = jsonio::optText(json, "doctor_bio");
    // Both 25.5 and "25.5" read as 25.5; text that is no number gives an absent fee.
    u.doctorFee = jsonio::optReal(json, "doctor_fee");
    u.doctorStamp = jsonio::optText(json, "doctor_stamp");
    u.doctorSpecialty = jsonio::optText(json, "doctor_specialty");
    return u;
}

jsonio::Json AppUser::toJson() const {
    jsonio::Json json = jsonio::Json::object();
    json["id"] = id;
    json["username"] = jsonio::toJson(username);
    json["email"] = jsonio::toJson(email);
    json["role"] = jsonio::toJson(role);
    json["first_name"] = jsonio::toJson(firstName);
    json["last_name"] = jsonio::toJson(lastName);
    json["full_name"] = jsonio::toJson(fullName);
    json["phone_code"] = jsonio::toJson(phoneCode);
    json["phone_number"] = jsonio::toJson(phoneNumber);
    json["city"] = jsonio::toJson(city);
    json["country"] = jsonio::toJson(country);
    json["profile_picture"] = jsonio::toJson(profilePicture);
    json["clinic_id"] = jsonio::toJson(clinicId);
    json["clinic_name"] = jsonio::toJson(clinicName);
    json["clinic_logo"] = jsonio::toJson(clinicLogo);
    json["clinic_primary_color"] = jsonio::toJson(clinicPrimaryColor);
    json["clinic_address"] = jsonio::toJson(clinicAddress);
    json["clinic_facility_type"] = jsonio::toJson(clinicFacilityType);
    json["partner_organization_id"] = jsonio::toJson(partnerOrganizationId);
    json["partner_name"] = jsonio::toJson(partnerName);
    json["partner_logo"] = jsonio::toJson(partnerLogo);
    json["doctor_bio"] = jsonio::toJson(doctorBio);
    json["doctor_fee"] = jsonio::toJson(doctorFee);
    json["doctor_stamp"] = jsonio::toJson(doctorStamp);
    json["doctor_specialty"] = jsonio::toJson(doctorSpecialty);
    return json;
}
