/*
 * Checks how the facility, ward, department and staff records are read from JSON and written back,
 * and how the proxy paths are built. Reading is lenient with absent keys and with numbers sent as
 * text, which take a default or are parsed, but strict with flags, which throw when they are not
 * booleans. Writing has a fixed key order, and a record read back from its own JSON equals the
 * first one. No server or widget takes part.
 */
#include "features/partners/data/deployed_facility.h"
#include "features/partners/data/facility_department.h"
#include "features/partners/data/facility_staff_member.h"
#include "features/partners/data/facility_ward.h"
#include "features/partners/data/turnkey_paths.h"
#include "core/models/json_io.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

TEST(TurnkeyRecordsTest, FacilityReadsItsFallbackKeysAndOnlyTheExactHospitalType) {
    struct Case {
        Json json;
        QString id, name, type, display;
        bool active;
    };
    // The first case has only the fallback keys, and its number 7 becomes the text "7". In the
    // second both id and clinic_id are there and id wins. The third keeps the type "HOSPITAL" as
    // it came but displays it as a clinic, since only the lower-case word counts; the last shows
    // that a display text sent along wins over the derived one.
    const std::vector<Case> cases = {
        {{{"clinic_id", 7}, {"clinic_name", "X"}}, "7", "X", "clinic", "Clinic", true},
        {{{"id", "T/12?x"}, {"name", "A"}, {"clinic_id", 9}, {"facility_type", "hospital"}}, "T/12?x", "A",
         "hospital", "Hospital", true},
        {{{"facility_type", "HOSPITAL"}, {"is_active", false}}, "", "Unknown Facility", "HOSPITAL", "Clinic", false},
        {{{"facility_type", "hospital"}, {"facility_type_display", "Teaching Hospital"}}, "", "Unknown Facility",
         "hospital", "Teaching Hospital", true},
    };
    for (const Case& c : cases) {
        const DeployedFacility f = DeployedFacility::fromJson(c.json);
        EXPECT_EQ(f.id, c.id) << c.json.dump();
        EXPECT_EQ(f.name, c.name);
        EXPECT_EQ(f.facilityType, c.type);
        EXPECT_EQ(f.facilityTypeDisplay, c.display);
        EXPECT_EQ(f.isActive, c.active);
    }
    EXPECT_EQ(DeployedFacility::fromJson({{"phone_number", "+967 1"}}).phone, "+967 1");
    EXPECT_FALSE(DeployedFacility::fromJson({{"facility_type", "Hospital"}}).isHospital());
}

TEST(TurnkeyRecordsTest, CountsTakeTheirDefaultWhenAbsentOrUnparsable) {
    const FacilityWard bare = FacilityWard::fromJson(Json::object());
    EXPECT_EQ(bare.totalCapacity, 10);
    EXPECT_EQ(bare.totalBeds, 0);
    EXPECT_EQ(bare.departmentName, "General");
    EXPECT_DOUBLE_EQ(bare.dailyRate, 0.0);
    // A whole number in text is parsed, so "12" gives 12, while "abc" falls back to the capacity's
    // default of 10. The count 12.0 is a JSON float and is not taken as an integer, so the beds
    // fall back to 0.
    const FacilityWard odd =
        FacilityWard::fromJson({{"id", "12"}, {"total_capacity", "abc"}, {"total_beds", 12.0}, {"daily_rate", "12.5"}});
    EXPECT_EQ(odd.id, 12);
    EXPECT_EQ(odd.totalCapacity, 10);
    EXPECT_EQ(odd.totalBeds, 0);
    EXPECT_DOUBLE_EQ(odd.dailyRate, 12.5);

    const FacilityStaffMember member = FacilityStaffMember::fromJson(Json::object());
    EXPECT_EQ(member.fullName, "Unknown Personnel");
    EXPECT_EQ(member.role, "RECEPTIONIST");
    EXPECT_EQ(member.roleDisplay, "Receptionist");
    EXPECT_TRUE(member.isActive);
    EXPECT_TRUE(FacilityDepartment::fromJson(Json::object()).isClinical);
}

TEST(TurnkeyRecordsTest, FlagsThatAreNotBooleansFailTheRecord) {
    EXPECT_THROW(DeployedFacility::fromJson({{"is_active", "true"}}), jsonio::JsonShapeError);
    EXPECT_THROW(FacilityDepartment::fromJson({{"is_clinical", 1}}), jsonio::JsonShapeError);
    EXPECT_THROW(FacilityStaffMember::fromJson({{"is_active", "false"}}), jsonio::JsonShapeError);
    // A null flag counts as absent and takes the default, unlike a text or a number.
    EXPECT_NO_THROW(DeployedFacility::fromJson({{"is_active", nullptr}}));
}

TEST(TurnkeyRecordsTest, RecordsWriteTheirKeysInTableOrderAndReadBackAlike) {
    // Collects the keys in the order of iteration. The order is that of writing because
    // ordered_json keeps insertion order; the plain json type would sort the keys by name.
    const auto keys = [](const Json& j) {
        std::vector<std::string> k;
        for (auto it = j.begin(); it != j.end(); ++it) k.push_back(it.key());
        return k;
    };
    DeployedFacility f = DeployedFacility::fromJson({{"id", 3}, {"is_active", false}});
    EXPECT_EQ(keys(f.toJson()), (std::vector<std::string>{"id", "name", "facility_type", "facility_type_display",
                                                          "subdomain", "phone", "is_active", "created_at"}));
    EXPECT_EQ(DeployedFacility::fromJson(f.toJson()), f);
    FacilityWard w = FacilityWard::fromJson({{"id", 4}, {"daily_rate", 12.5}, {"total_beds", 3}});
    EXPECT_EQ(keys(w.toJson()), (std::vector<std::string>{"id", "name", "ward_type", "floor", "daily_rate",
                                                          "total_capacity", "total_beds", "department_name"}));
    // The capacity has to be written as an integer: as 10.0 it would not be read back as a count.
    EXPECT_TRUE(w.toJson()["total_capacity"].is_number_integer());
    EXPECT_EQ(FacilityWard::fromJson(w.toJson()), w);
    // A default-built record writes its full set of keys too.
    EXPECT_EQ(keys(FacilityDepartment{}.toJson()), (std::vector<std::string>{"id", "name", "code", "is_clinical"}));
    FacilityStaffMember m = FacilityStaffMember::fromJson({{"id", 8}, {"full_name", "Nora"}});
    EXPECT_EQ(keys(m.toJson()),
              (std::vector<std::string>{"id", "first_name", "last_name", "full_name", "phone", "email", "role",
                                        "role_display", "department_name", "is_active"}));
    EXPECT_EQ(FacilityStaffMember::fromJson(m.toJson()), m);
}

TEST(TurnkeyRecordsTest, ProxyPathsCarryTheTenantIdAsOneSegment) {
    // The id holds a slash and a question mark, which would split the path and start a query.
    // Encoded as %2F and %3F they stay within one segment.
    const QString id = QStringLiteral("T/12?x");
    EXPECT_EQ(proxyDashboardPath(id), "b2b/turnkey/proxy/T%2F12%3Fx/dashboard/");
    EXPECT_EQ(wardAddPath(id), "b2b/turnkey/proxy/T%2F12%3Fx/ward/add/");
    EXPECT_EQ(departmentAddPath(id), "b2b/turnkey/proxy/T%2F12%3Fx/department/add/");
    EXPECT_EQ(staffHirePath(QStringLiteral("7")), "b2b/turnkey/proxy/7/staff/hire/");
}

}  // namespace
