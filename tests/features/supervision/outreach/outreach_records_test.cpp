/*
 * Checks how the outreach records are read from JSON and which texts and colours are derived from
 * them. Each JSON test feeds a small object to a record's fromJson and compares the fields, so no
 * request or controller is involved. Two kinds of bad input are kept apart: numbers that are
 * absent or cannot be read fall back to 0, while flags, lists and nested objects of the wrong JSON
 * type throw jsonio::JsonShapeError. The last tests call the colour functions and static delegate
 * helpers directly.
 */
#include "core/models/json_io.h"
#include "features/supervision/data/field_visit_dossier.h"
#include "features/supervision/data/follow_up_user.h"
#include "features/supervision/data/user_outreach_dossier.h"
#include "features/supervision/data/whatsapp_outreach_payload.h"
#include "features/supervision/ui/follow_up_user_delegate.h"
#include "features/supervision/ui/role_accent_color.h"
#include "features/supervision/ui/adoption_grade_color.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using RecordJson = nlohmann::ordered_json;

// Blanks are stripped from both parts, and the number may be a JSON integer: " +966 " with
// 501234567 gives "+966501234567". An empty number leaves the bare code "+20", so a non-empty
// result does not prove that there is a number to call.
TEST(FollowUpUserTest, ContactNumberJoinsCodeAndNumberWithoutBlanksOrHyphens) {
    const struct {
        RecordJson json;
        const char* expected;
    } cases[] = {
        {{{"phone_code", "+967"}, {"phone_number", "77 123-4567"}}, "+967771234567"},
        {{{"phone_number", "711-222 333"}}, "+967711222333"},  // code defaults to +967
        {{{"phone_code", "+20"}, {"phone_number", ""}}, "+20"},
        {{{"phone_code", " +966 "}, {"phone_number", 501234567}}, "+966501234567"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FollowUpUser::fromJson(c.json).contactNumber(), QString::fromLatin1(c.expected)) << c.json.dump();
}

TEST(FollowUpUserTest, ReadsLenientlyButIsActiveStrictly) {
    EXPECT_EQ(FollowUpUser::fromJson({{"id", "42"}}).id, 42);
    // Text must be a number as a whole; the digits inside "x42" are not picked out.
    EXPECT_EQ(FollowUpUser::fromJson({{"id", "x42"}}).id, 0);
    const FollowUpUser defaults = FollowUpUser::fromJson(RecordJson::object());
    EXPECT_EQ(defaults.fullName, "Unknown User");
    EXPECT_EQ(defaults.role, "PATIENT");
    EXPECT_EQ(defaults.roleDisplay, "Patient");
    EXPECT_TRUE(defaults.isActive);
    EXPECT_FALSE(FollowUpUser::fromJson({{"is_active", false}}).isActive);
    // Null counts as absent, so the user stays active, while the text "true" is refused instead of
    // being converted.
    EXPECT_TRUE(FollowUpUser::fromJson({{"is_active", nullptr}}).isActive);
    EXPECT_THROW(FollowUpUser::fromJson({{"is_active", "true"}}), jsonio::JsonShapeError);
    // RecordJson keeps insertion order, so begin() is the first key toJson writes; a plain
    // nlohmann::json would sort the keys by name.
    const RecordJson map = FollowUpUser::fromJson({{"id", 7}, {"last_login", nullptr}}).toJson();
    ASSERT_EQ(map.size(), 17u);
    EXPECT_EQ(map.begin().key(), "id");
    // The map is const, and operator[] on a const nlohmann object needs an existing key, so toJson
    // has to write last_login even when it has no value.
    EXPECT_TRUE(map["last_login"].is_null());
}

// The text is expected beside "status", not under "data"; a nested one gives an empty preview
// without an error.
TEST(WhatsAppOutreachPayloadTest, ReadsTheTopLevelOnly) {
    EXPECT_EQ(WhatsAppOutreachPayload::fromJson({{"message_preview", "Hi"}}).messagePreview, "Hi");
    EXPECT_EQ(WhatsAppOutreachPayload::fromJson({{"data", {{"message_preview", "Hi"}}}}).messagePreview, "");
}

// A fraction is not truncated: both 17.5 and "12.5" give 0, not 17 or 12.
TEST(DossierRecordsTest, IntegersAcceptSignAndBlanksButNoFraction) {
    const struct {
        RecordJson value;
        qint64 expected;
    } cases[] = {{17, 17}, {"17", 17}, {" 17 ", 17}, {"-3", -3}, {"+4", 4}, {17.5, 0}, {"12.5", 0}, {"abc", 0},
                 {nullptr, 0}};
    for (const auto& c : cases)
        EXPECT_EQ(AdoptionMetrics::fromJson({{"total_patients", c.value}}).totalPatients, c.expected) << c.value.dump();
    // Amounts, unlike counts, do read a fraction from text.
    EXPECT_DOUBLE_EQ(AdoptionMetrics::fromJson({{"total_billed_yer", "12.5"}}).totalBilledYer, 12.5);
    EXPECT_DOUBLE_EQ(AdoptionMetrics::fromJson({{"total_billed_yer", "n/a"}}).totalBilledYer, 0.0);
}

TEST(DossierRecordsTest, EmptyUserDossierTakesEveryDefault) {
    const UserOutreachDossier dossier = UserOutreachDossier::fromJson(RecordJson::object());
    EXPECT_EQ(dossier.id, 0);
    EXPECT_EQ(dossier.fullName, "User Profile");
    EXPECT_EQ(dossier.role, "PATIENT");
    EXPECT_EQ(dossier.facilityDisplay, "Independent Practice");
    EXPECT_FALSE(dossier.leadId);
    EXPECT_TRUE(dossier.threads.isEmpty());
    // The comparison is with a default-constructed AdoptionMetrics, so its member defaults and the
    // defaults of fromJson must stay equal.
    EXPECT_EQ(dossier.adoption, AdoptionMetrics{});
    EXPECT_EQ(dossier.adoption.adoptionGrade, "INACTIVE");
    EXPECT_EQ(UserOutreachDossier::fromJson({{"adoption", nullptr}}).adoption, AdoptionMetrics{});
    EXPECT_EQ(AdoptionMetrics{}.toJson().size(), 13u);
}

// An error deep inside a nested record leaves the outer fromJson as an exception, so a caller
// never receives a partly filled dossier.
TEST(DossierRecordsTest, BadlyTypedValuesFailTheWholeDossier) {
    EXPECT_THROW(UserOutreachDossier::fromJson({{"adoption", {{"is_active_facility", "true"}}}}), jsonio::JsonShapeError);
    EXPECT_THROW(UserOutreachDossier::fromJson({{"threads", RecordJson::array({1})}}), jsonio::JsonShapeError);
    EXPECT_THROW(UserOutreachDossier::fromJson({{"outreach_logs", "none"}}), jsonio::JsonShapeError);
    EXPECT_THROW(FieldVisitDossier::fromJson({{"is_gps_verified", 1}}), jsonio::JsonShapeError);
    // Even an empty array is refused where an object is expected.
    EXPECT_THROW(FieldVisitDossier::fromJson({{"rx_telemetry", RecordJson::array()}}), jsonio::JsonShapeError);
}

TEST(DossierRecordsTest, VisitDossierDefaultsAndTitle) {
    const FieldVisitDossier visit = FieldVisitDossier::fromJson(RecordJson::object());
    EXPECT_EQ(visit.leadName, "Target Lead");
    EXPECT_EQ(visit.repName, "Field Representative");
    EXPECT_EQ(visit.status, "completed");
    EXPECT_FALSE(visit.isGpsVerified);
    // With no lead_facility key the title is a fixed text, not leadName; a facility that is
    // present but empty hands over to the lead's name.
    EXPECT_EQ(visit.title(), "Medical Facility");
    EXPECT_EQ(FieldVisitDossier::fromJson({{"lead_facility", ""}, {"lead_name", "Dr. Huda"}}).title(), "Dr. Huda");
}

TEST(OutreachColoursTest, RolesAndGradesCompareInUpperCase) {
    EXPECT_EQ(roleAccentColor(QStringLiteral("doctor")), QColor(0xFF, 0x52, 0x52));
    EXPECT_EQ(roleAccentColor(QStringLiteral("PHARMACY")), QColor(0x00, 0x96, 0x88));
    EXPECT_EQ(roleAccentColor(QStringLiteral("NURSE")), QColor(0x60, 0x7D, 0x8B));
    EXPECT_EQ(adoptionGradeColor(QStringLiteral("champion")), QColor(0x69, 0xF0, 0xAE));
    EXPECT_EQ(adoptionGradeColor(QStringLiteral("INACTIVE")), QColor(0xFF, 0x52, 0x52));
    // An unknown grade shares the colour of INACTIVE, so the colour alone cannot tell the two
    // apart.
    EXPECT_EQ(adoptionGradeColor(QStringLiteral("whatever")), QColor(0xFF, 0x52, 0x52));
}

TEST(FollowUpUserDelegateTest, JoinedDateShowsOnlyWhatReads) {
    EXPECT_EQ(FollowUpUserDelegate::joinedDateText(QStringLiteral("2026-03-05")), "2026-03-05");
    EXPECT_EQ(FollowUpUserDelegate::joinedDateText(QStringLiteral("2026-03-05T10:20:00")), "2026-03-05");
    EXPECT_EQ(FollowUpUserDelegate::joinedDateText(QString()), "");
    // Text that holds no date gives an empty string rather than being shown as it came.
    EXPECT_EQ(FollowUpUserDelegate::joinedDateText(QStringLiteral("last week")), "");
    FollowUpUser user;
    user.facilityName = QStringLiteral("Al-Amal");
    // The brackets stay even when there is nothing to put between them.
    EXPECT_EQ(FollowUpUserDelegate::facilityText(user), "Al-Amal ()");
}
