/*
 * Pins down how the marketing records are read from JSON and written back. Numbers and texts are
 * read leniently, with a default where a value doesn't fit, while a nested record, list or flag of
 * the wrong kind can raise JsonShapeError. Several tests write a record out and read it again,
 * expecting an equal record, so reading and writing must change together. The last test covers how
 * a list is found inside the different reply envelopes.
 */
#include "features/marketing/data/directive.h"
#include "features/marketing/data/discussion_comment.h"
#include "features/marketing/data/facility_summary.h"
#include "features/marketing/data/inventory_item.h"
#include "features/marketing/data/marketing_repository.h"
#include "features/marketing/data/sample_request.h"
#include "features/marketing/data/territory_intelligence.h"

#include <gtest/gtest.h>

using Json = nlohmann::ordered_json;

namespace {

// Collects the keys in the order they stand in the object. This works as an order check only
// because Json is ordered_json here; plain nlohmann::json would sort them by name.
std::vector<std::string> keysOf(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.items()) keys.push_back(key);
    return keys;
}

}  // namespace

TEST(MarketingRecords, SampleRequestReadsLenientlyAndWritesItsItemNested) {
    const Json json = {
        {"id", "12"},
        {"collateral", 7},
        {"collateral_details", {{"id", 7}, {"name", "Pens"}, {"cost_per_unit", "2.5"}, {"is_active", "true"}}},
        {"requested_qty", 3.0}};
    // Whole numbers and amounts may arrive as text, so "12" gives 12 and "2.5" gives 2.5. A
    // fractional JSON number such as 3.0 is not taken for a whole number and gives 0.
    const SampleRequest request = SampleRequest::fromJson(json);
    EXPECT_EQ(request.id, 12);
    EXPECT_EQ(request.requestedQty, 0) << "3.0 is no whole number";
    // The input has no status, so this is the default.
    EXPECT_EQ(request.status, "pending");
    EXPECT_EQ(request.collateralDetails.name, "Pens");
    EXPECT_DOUBLE_EQ(request.collateralDetails.costPerUnit, 2.5);
    EXPECT_FALSE(request.collateralDetails.isActive) << "only the JSON value true is true";

    const Json written = request.toJson();
    // Status, manager_notes and created_at are written although the input lacked them. The plain
    // collateral key stays next to the nested details.
    EXPECT_EQ(keysOf(written), (std::vector<std::string>{"id", "collateral", "collateral_details", "requested_qty",
                                                         "status", "manager_notes", "created_at"}));
    ASSERT_TRUE(written["collateral_details"].is_object());
    EXPECT_EQ(keysOf(written["collateral_details"]),
              (std::vector<std::string>{"id", "name", "item_type", "sku_code", "cost_per_unit", "is_active"}));
    EXPECT_TRUE(written["collateral_details"]["cost_per_unit"].is_number_float());
    // Reading the written form back must lose nothing, the defaults filled in on the first read
    // included.
    EXPECT_EQ(SampleRequest::fromJson(written), request);
}

TEST(MarketingRecords, StockLineWithoutDetailsTakesDefaultsAndFailsOnDetailsOfTheWrongKind) {
    // Null details count as missing and give a default item instead of an error.
    const InventoryItem item =
        InventoryItem::fromJson({{"id", 4}, {"quantity_on_hand", "9"}, {"collateral_details", nullptr}});
    EXPECT_EQ(item.quantityOnHand, 9);
    EXPECT_EQ(item.collateralDetails, CollateralItem{});
    EXPECT_EQ(keysOf(item.toJson()), (std::vector<std::string>{"id", "collateral", "collateral_details",
                                                               "quantity_on_hand", "last_restocked"}));
    // Null is let through but a number is not: a value that is present has to be an object, or the
    // whole read fails.
    EXPECT_THROW(InventoryItem::fromJson({{"collateral_details", 5}}), jsonio::JsonShapeError);
}

TEST(MarketingRecords, FacilitySummaryReadsTextsCountsAndAmountsAndWritesTheSameKeysInOrder) {
    // One value of each kind: a number where text is wanted, counts as text and as 4.0, amounts as
    // text and as a whole number, and a null text.
    const Json json = {{"id", 31},
                       {"name", "Al-Noor"},
                       {"patients_count", "120"},
                       {"staff_count", 4.0},
                       {"total_sales_yer", "15000.5"},
                       {"b2b_sales_yer", 7},
                       {"rep_name", nullptr}};
    const FacilitySummary f = FacilitySummary::fromJson(json);
    // Here the id is text, so the number 31 becomes "31". In the sample request above the id goes
    // the other way, from "12" to 12.
    EXPECT_EQ(f.id, "31");
    EXPECT_EQ(f.patientsCount, 120);
    // 4.0 is dropped to 0 just like 3.0 in the sample request, while the text "120" is accepted as
    // a count.
    EXPECT_EQ(f.staffCount, 0);
    EXPECT_DOUBLE_EQ(f.totalSalesYer, 15000.5);
    EXPECT_DOUBLE_EQ(f.b2bSalesYer, 7);
    // A null text reads as empty, not as the word null.
    EXPECT_EQ(f.repName, "");

    const Json written = f.toJson();
    // All 23 keys are written, though the input gave seven. A new field has to be added here at
    // its place in the order, not just at the end.
    EXPECT_EQ(keysOf(written), (std::vector<std::string>{"id",
                                                         "name",
                                                         "contact_person",
                                                         "phone",
                                                         "governorate",
                                                         "region",
                                                         "specialty",
                                                         "clinic_name",
                                                         "patients_count",
                                                         "doctors_count",
                                                         "staff_count",
                                                         "prescriptions_count",
                                                         "catalog_count",
                                                         "live_stock_qty",
                                                         "total_sales_yer",
                                                         "total_purchases_yer",
                                                         "sku_count",
                                                         "stock_qty",
                                                         "b2b_sales_yer",
                                                         "mfg_purchases_yer",
                                                         "partner_type_display",
                                                         "onboarded_by",
                                                         "rep_name"}));
    // The amount came in as the whole number 7 and must go out as a floating-point one, so the
    // kind of the field doesn't depend on its value.
    EXPECT_TRUE(written["b2b_sales_yer"].is_number_float());
    EXPECT_EQ(FacilitySummary::fromJson(written), f);
}

TEST(MarketingRecords, SupervisionRecordsTakeTheirDefaultsAndRefuseFlagsThatAreNoFlags) {
    // The text "x" is no number, so the id falls back to 0. A null flag counts as false, and the
    // missing texts take their defaults.
    const Directive d = Directive::fromJson({{"id", "x"}, {"is_acknowledged", nullptr}});
    EXPECT_EQ(d.id, 0);
    EXPECT_EQ(d.priority, "NORMAL");
    EXPECT_EQ(d.priorityDisplay, "Normal");
    EXPECT_EQ(d.senderName, "Supervisor");
    EXPECT_EQ(d.targetRepName, "Broadcast");
    EXPECT_FALSE(d.isAcknowledged);
    EXPECT_EQ(Directive::fromJson(d.toJson()), d);
    // Flags are stricter here than is_active of a collateral item, where the text "true" quietly
    // reads as false. Here the same text makes the read fail.
    EXPECT_THROW(Directive::fromJson({{"is_acknowledged", "true"}}), jsonio::JsonShapeError);

    const DiscussionComment c = DiscussionComment::fromJson({{"message", 42}, {"is_me", true}});
    EXPECT_EQ(c.authorName, "User");
    EXPECT_EQ(c.authorRole, "Representative");
    // A number in a text field is turned into its digits.
    EXPECT_EQ(c.message, "42");
    EXPECT_TRUE(c.isMe);
    EXPECT_EQ(keysOf(c.toJson()),
              (std::vector<std::string>{"id", "author_id", "author_name", "author_role", "is_manager",
                                        "is_manager_directive", "message", "created_at", "is_me"}));
    // The number 1 is no flag either; it isn't read as true.
    EXPECT_THROW(DiscussionComment::fromJson({{"is_manager", 1}}), jsonio::JsonShapeError);
}

TEST(MarketingRecords, TerritoryFiguresAndTheirDerivedRates) {
    // The first row has more hot leads than leads, to push the heat past its upper end. The second
    // has a name and no counts, to reach the case without leads.
    const TerritoryIntelligence t = TerritoryIntelligence::fromJson(
        {{"territories",
          {{{"region__name_en", "Sanaa"}, {"total_leads", 4}, {"hot_leads", 6}, {"conversions", 1}},
           {{"region__name_en", "Empty"}}}},
         {"active_reps_today", nullptr},
         {"total_hot_leads", "3.5"}});
    ASSERT_EQ(t.territories.size(), 2u);
    // 1 conversion out of 4 leads is 25 percent, so the rate runs to 100 and not to 1.
    EXPECT_DOUBLE_EQ(t.territories[0].winRate(), 25.0);
    EXPECT_DOUBLE_EQ(t.territories[0].heat(), 1.0) << "clamped";
    // Without leads the rate has to be a plain 0. A division of zero by zero would give NaN, which
    // fails this comparison.
    EXPECT_DOUBLE_EQ(t.territories[1].winRate(), 0.0);
    // A null list reads as an empty one, and "3.5" is no whole number even as text, so the count
    // is 0.
    EXPECT_TRUE(t.activeRepsToday.empty());
    EXPECT_EQ(t.totalHotLeads, 0);
    // The rows must be objects. A list of bare numbers fails as a whole instead of giving empty
    // rows.
    EXPECT_THROW(TerritoryIntelligence::fromJson({{"territories", {1, 2}}}), jsonio::JsonShapeError);
}

TEST(MarketingRecords, ExtractListFindsTheListInEveryShape) {
    struct Case {
        const char* name;
        Json body;
        Json expected;
    };
    const Json list = {{{"id", 1}}, {{"id", 2}}};
    // With status success and a data key, only data is searched: the list itself or its results.
    // In the other maps the top-level results count, and only if they are a list. A bare list is
    // returned as it is, and what is left gives an empty array, never null.
    const std::vector<Case> cases = {
        {"success data list", {{"status", "success"}, {"data", list}}, list},
        {"success data.results", {{"status", "success"}, {"data", {{"results", list}}}}, list},
        {"success data map without results ignores top-level results",
         {{"status", "success"}, {"data", {{"count", 2}}}, {"results", list}},
         Json::array()},
        {"other status gives top-level results", {{"status", "ok"}, {"data", {1}}, {"results", list}}, list},
        {"success without data gives top-level results", {{"status", "success"}, {"results", list}}, list},
        {"map without a list", {{"status", "error"}}, Json::array()},
        {"bare list", list, list},
        {"text", "results", Json::array()},
        {"no body", nullptr, Json::array()},
        {"results that is no list", {{"results", {{"a", 1}}}}, Json::array()},
    };
    // The case name goes with the failure, as the rows share this one line.
    for (const Case& c : cases) EXPECT_EQ(MarketingRepository::extractList(c.body), c.expected) << c.name;
}
