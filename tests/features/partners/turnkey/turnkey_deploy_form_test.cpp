/*
 * Runs the plain functions behind the deployment form and the proxy sheets on typed text, with no
 * widget and no server. A test fills a value struct as a user would leave it and compares the
 * field list or JSON body built from it. Two helpers read the ordered field list, one for its
 * names in order and one for a value by name. The expected values pin where text is trimmed, where
 * a default steps in and where no value is sent.
 */
#include "features/partners/state/tenant_deploy_form.h"
#include "features/partners/state/tenant_proxy_bodies.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

QStringList deployFieldNames(const DeploymentFields& fields) {
    QStringList names;
    for (const auto& [name, value] : fields) names.append(name);
    return names;
}

// A name that is not in the list adds a failure, since an empty result alone could not tell an
// absent field from one present without a value. The governorate check below relies on this.
std::optional<QString> deployFieldValue(const DeploymentFields& fields, const char* name) {
    for (const auto& [n, value] : fields) {
        if (n == QLatin1String(name)) return value;
    }
    ADD_FAILURE() << name;
    return std::nullopt;
}

TEST(TenantDeployFormTest, KindAndBillingFollowTheirTexts) {
    EXPECT_EQ(deploymentKindOf("hospital"), DeploymentKind::hospital);
    // The match is exact: "Hospital" with a capital and the empty text both fall to the solo
    // clinic, as an unknown kind does.
    for (const char* other : {"clinic", "Hospital", "", "solo"}) {
        EXPECT_EQ(deploymentKindOf(other), DeploymentKind::soloClinic) << other;
    }
    for (const auto& [role, billed] : std::vector<std::pair<const char*, bool>>{
             {"med_rep", true}, {"SUPPLIER", true}, {"DISTRIBUTOR", false}, {"", false}}) {
        EXPECT_EQ(isBilledRole(role), billed) << role;
    }
}

TEST(TenantDeployFormTest, FieldMapKeepsItsOrderTrimsAndLeavesUnchosenIdsEmpty) {
    TenantDeployValues v;
    v.brandName = "  Al-Amal  ";
    v.subdomain = " alamal ";
    v.directorName = "Dr. Saleh";
    v.doctorFirstName = "ignored";
    v.receptionistName = "ignored";
    v.regionId = 12;
    const DeploymentFields hospital = deploymentFields(DeploymentKind::hospital, v);
    EXPECT_EQ(deployFieldNames(hospital),
              (QStringList{"hospital_name", "subdomain", "address", "primary_color", "phone_number", "phone_code",
                           "gps_coordinates", "governorate_id", "region_id", "sub_region_id", "director_name", "email",
                           "rec_first_name", "rec_username", "rec_password"}));
    EXPECT_EQ(deployFieldValue(hospital, "hospital_name"), "Al-Amal");
    EXPECT_EQ(deployFieldValue(hospital, "subdomain"), "alamal");
    EXPECT_EQ(deployFieldValue(hospital, "primary_color"), "#0A5C8E");
    EXPECT_FALSE(deployFieldValue(hospital, "governorate_id"));
    EXPECT_EQ(deployFieldValue(hospital, "region_id"), "12");
    // The receptionist typed above does not reach the hospital's field, which stays in the list
    // with an empty text. The clinic built from the same values does carry it.
    EXPECT_EQ(deployFieldValue(hospital, "rec_first_name"), "");

    const DeploymentFields clinic = deploymentFields(DeploymentKind::soloClinic, v);
    EXPECT_EQ(deployFieldNames(clinic).first(), "clinic_name");
    // Index 10 is where the hospital list has director_name; in the clinic list eight doctor
    // fields start there.
    EXPECT_EQ(deployFieldNames(clinic).mid(10, 8),
              (QStringList{"doctor_first_name", "doctor_last_name", "full_name_ar", "specialization",
                           "sub_specialties_text", "experience_years", "consultation_fee", "bio"}));
    EXPECT_EQ(deployFieldValue(clinic, "specialization"), "orthopedics");
    EXPECT_EQ(deployFieldValue(clinic, "consultation_fee"), "5000");
    EXPECT_EQ(deployFieldValue(clinic, "rec_first_name"), "ignored");
}

TEST(TenantDeployFormTest, SubSpecialtyChipsKeepHandTypedEntries) {
    // Split at its commas this gives four pieces; two of them are blank once trimmed and are
    // dropped.
    const QString typed = QStringLiteral(" Spine Surgery ,, knee clinic , ");
    EXPECT_EQ(subSpecialtyEntries(typed), (QStringList{"Spine Surgery", "knee clinic"}));
    EXPECT_EQ(toggledSubSpecialties(typed, "Arthroplasty", true), "Spine Surgery, knee clinic, Arthroplasty");
    // Unticking removes the first match only, so the later A stays behind B.
    EXPECT_EQ(toggledSubSpecialties("A, B, A", "A", false), "B, A");
    EXPECT_EQ(toggledSubSpecialties("", "A", true), "A");
}

TEST(TenantDeployFormTest, GpsLinkAndShareMessage) {
    // A whole number keeps one decimal: 15 is written 15.0.
    EXPECT_EQ(gpsTextOf(15, 44.2075), "15.0,44.2075");
    EXPECT_EQ(gpsTextOf(-0.5, 12.5), "-0.5,12.5");
    EXPECT_EQ(tenantSystemLink("  alamal ", ".vantora.health", "https://api.x"), "https://alamal.vantora.health");
    EXPECT_EQ(tenantSystemLink("  ", ".vantora.health", "https://api.x"), "https://api.x/accounts/login/");
    const QString message = deploymentShareMessage("Dr. Amal", " Al-Amal ", "https://a.b", "777", "pw");
    EXPECT_TRUE(message.startsWith(QStringLiteral("مرحباً *Dr. Amal* 🏥\n")));
    EXPECT_TRUE(message.contains(QStringLiteral("🏥 المنشأة: Al-Amal\n🔗 رابط المنظومة: https://a.b\n📱 اسم المستخدم: 777\n🔑 كلمة المرور: pw\n\n")));
}

TEST(TenantDeployFormTest, ProxyBodiesFollowTheTextAsTyped) {
    WardInput ward;
    // The submit check takes the name as typed, so two blanks pass, while the body trims them to
    // an empty text. A capacity and a bed count that are no numbers become 10 and 5.
    ward.name = "  ";
    ward.capacity = "abc";
    ward.beds = "";
    ward.prefix = " icu ";
    EXPECT_TRUE(canSubmit(ward));
    const auto wardSent = wardBody(ward);
    EXPECT_EQ(wardSent["name"], "");
    EXPECT_EQ(wardSent["total_capacity"], 10);
    EXPECT_EQ(wardSent["bed_count"], 5);
    EXPECT_EQ(wardSent["bed_prefix"], "ICU");
    EXPECT_TRUE(wardSent["department_id"].is_null());
    EXPECT_FALSE(canSubmit(WardInput{}));
    EXPECT_FALSE(canSubmit(DepartmentInput{.name = "Cardio", .code = "", .clinical = true}));

    StaffHireInput hire;
    hire.firstName = " Nora ";
    hire.phone = "771";
    hire.password = " pass ";
    hire.departmentId = 3;
    EXPECT_TRUE(staffHireBody(hire)["specialization"].is_null());
    // The password goes out with its blanks, which may be part of it, while the first name is
    // trimmed.
    EXPECT_EQ(staffHireBody(hire)["password"], " pass ");
    EXPECT_EQ(staffHireBody(hire)["first_name"], "Nora");
    hire.role = "doctor";
    hire.specialization = "cardiology";
    EXPECT_EQ(staffHireBody(hire)["specialization"], "cardiology");
    EXPECT_EQ(staffHireBody(hire)["department_id"], 3);
}

}  // namespace
