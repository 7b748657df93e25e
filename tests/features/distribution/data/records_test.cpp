/*
 * Checks how the distribution records are read from JSON replies and written back. Numbers are
 * read leniently, through their text, and fall back to zero, while a wrong kind of object, list or
 * flag throws a shape error. Texts are strict in some records and lenient in others, and absent
 * fields take fixed defaults. The comparisons of written text also pin the order of the keys.
 */
#include "features/distribution/data/distributor_dashboard_data.h"
#include "tests/support/qstring_printer.h"
#include "features/distribution/data/franchise_agent_node.h"
#include "features/distribution/data/issued_credentials.h"
#include "features/distribution/data/supervisor_matrix.h"

#include "core/models/json_io.h"

#include <gtest/gtest.h>

#include <functional>


namespace {

using Json = nlohmann::ordered_json;
using ShapeError = jsonio::JsonShapeError;

// An id must be a whole number once written as text: " 9 " is trimmed to 9, but 17.0 and "12.5"
// give 0. The cut comes from cut_percentage, and saas_cut steps in when that is absent or null. A
// present but unreadable "n/a" still wins and gives 0, not the 30 beside it.
TEST(FranchiseAgentNode, IdsAndCutsReadThroughTheirTextForm) {
    struct Case {
        const char* json;
        qint64 id;
        double cut;
    };
    const std::vector<Case> cases = {
        {R"({"id": "17", "cut_percentage": "12.5"})", 17, 12.5},
        {R"({"id": 17.0})", 0, 0.0},
        {R"({"id": " 9 ", "saas_cut": 30})", 9, 30.0},
        {R"({"cut_percentage": null, "saas_cut": "7"})", 0, 7.0},
        {R"({"cut_percentage": "n/a", "saas_cut": 30})", 0, 0.0},
        {R"({"id": "12.5", "cut_percentage": "1e1"})", 0, 10.0},
    };
    for (const Case& c : cases) {
        const FranchiseAgentNode node = FranchiseAgentNode::fromJson(Json::parse(c.json));
        EXPECT_EQ(node.id, c.id) << c.json;
        EXPECT_DOUBLE_EQ(node.cutPercentage, c.cut) << c.json;
    }
}

// An error at any depth reaches the caller; no partial tree is returned. The flag takes neither
// "true" as text nor the number 1, and children must be a list made up of objects.
TEST(FranchiseAgentNode, OneBadNodeFailsTheWholeTree) {
    const std::vector<const char*> bad = {
        R"({"children": [{"id": 2, "children": [{"is_active": "true"}]}]})",
        R"({"children": [{"id": 2}, 5]})",
        R"({"children": {"id": 2}})",
        R"({"is_active": 1})",
    };
    for (const char* json : bad) EXPECT_THROW(FranchiseAgentNode::fromJson(Json::parse(json)), ShapeError) << json;
}

// One chain of agents, levels deep, as the reply text.
std::string agentChain(int levels) {
    std::string text;
    // Both loops start at 1 because the innermost agent is a level itself. For 3 levels the
    // opening part is written twice, then the leaf, then two closings; for 1 level just the leaf
    // remains.
    for (int i = 1; i < levels; ++i) text += R"({"id": 1, "children": [)";
    text += R"({"id": 1})";
    for (int i = 1; i < levels; ++i) text += "]}";
    return text;
}

TEST(FranchiseAgentNode, ATreeDeeperThanTheLimitIsRefusedNotWalked) {
    const FranchiseAgentNode full = FranchiseAgentNode::fromJson(Json::parse(agentChain(FranchiseAgentNode::kMaxDepth)));
    // The root counts as level one, so a tree exactly at the limit must be read in full.
    int depth = 1;
    for (const FranchiseAgentNode* node = &full; !node->children.empty(); node = &node->children.front()) ++depth;
    EXPECT_EQ(depth, FranchiseAgentNode::kMaxDepth);
    // One level too many tests the border itself. The very long chain tests that reading stops at
    // the limit, since a recursion following it to the end could exhaust the stack.
    for (const int levels : {FranchiseAgentNode::kMaxDepth + 1, 100000}) {
        EXPECT_THROW(FranchiseAgentNode::fromJson(Json::parse(agentChain(levels))), ShapeError) << levels;
    }
}

TEST(FranchiseAgentNode, DefaultsAndTheWriterRoundTrip) {
    const FranchiseAgentNode bare = FranchiseAgentNode::fromJson(Json::parse(R"({"phone": 777})"));
    EXPECT_EQ(bare.name, "Unknown Agent");
    EXPECT_EQ(bare.phone, "777");
    EXPECT_EQ(bare.territory, "Global");
    EXPECT_TRUE(bare.isActive);
    EXPECT_TRUE(bare.children.empty());
    // The JSON type keeps its keys in insertion order, so comparing the text fixes the order of
    // the fields too. Amounts are written as 0.0 because they are doubles, the id as a plain 0.
    EXPECT_EQ(bare.toJson().dump(),
              R"({"id":0,"name":"Unknown Agent","phone":"777","territory":"Global","is_active":true,)"
              R"("cut_percentage":0.0,"direct_sales":0.0,"team_sales":0.0,"override_earnings":0.0,"children":[]})");

    const Json tree = Json::parse(R"({"id": 1, "name": "Root", "saas_cut": 30, "children": [
        {"id": 2, "name": "A", "is_active": false, "direct_sales": "1500.5", "children": [{"id": 3}]}]})");
    const FranchiseAgentNode root = FranchiseAgentNode::fromJson(tree);
    ASSERT_EQ(root.children.size(), 1u);
    EXPECT_FALSE(root.children[0].isActive);
    EXPECT_EQ(root.children[0].children[0].id, 3);
    const Json written = root.toJson();
    // The cut was read from saas_cut but is written as cut_percentage, so the 30 survives under
    // the other key and reading the result again gives an equal tree, children included.
    EXPECT_FALSE(written.contains("saas_cut"));
    EXPECT_EQ(FranchiseAgentNode::fromJson(written), root);
}

TEST(DistributionRecords, StrictTextsFailWhileLenientOnesRead) {
    // Partners, payouts and facilities take their texts only as strings; agents and sub-distributors any kind.
    EXPECT_THROW(NetworkPartner::fromJson(Json::parse(R"({"phone": 777})")), ShapeError);
    EXPECT_THROW(PayoutRecord::fromJson(Json::parse(R"({"status": 1})")), ShapeError);
    EXPECT_THROW(OnboardedFacility::fromJson(Json::parse(R"({"name": true})")), ShapeError);
    // The same numeric phone that a partner refuses is turned into the text "777" here.
    EXPECT_EQ(SubDistributor::fromJson(Json::parse(R"({"phone": 777, "saas_cut": "5"})")).phone, "777");

    // Strict texts do not mean strict numbers: the id and the amount may still arrive as strings.
    const PayoutRecord payout = PayoutRecord::fromJson(Json::parse(R"({"id": "4", "amount": "250.75"})"));
    EXPECT_EQ(payout.currency, "YER");
    EXPECT_EQ(payout.status, "pending");
    EXPECT_DOUBLE_EQ(payout.amount, 250.75);

    const OnboardedFacility facility = OnboardedFacility::fromJson(Json::parse(R"({"id": 42})"));
    // A facility's id is kept as text, and a numeric one is converted, although its name must
    // already be a string.
    EXPECT_EQ(facility.id, "42");
    EXPECT_FALSE(facility.isQualified);
    EXPECT_TRUE(facility.isActive);
    EXPECT_EQ(facility.toJson().dump(),
              R"({"id":"42","name":"Unknown Facility","phone":"N/A","facility_type":"clinic","patient_count":0,)"
              R"("pos_days":0,"is_qualified":false,"progress":0.0,"is_active":true,"subdomain":""})");
    // A partner built without any JSON writes these defaults, so they belong to the record itself
    // and not just to its reader.
    EXPECT_EQ(NetworkPartner{}.toJson().dump(),
              R"({"id":0,"name":"Unknown Partner","contact_person":"N/A","phone":"N/A","is_active":true,)"
              R"("partner_type":"supplier"})");
}

// Each field is searched for on its own. An inner object without a name still takes "Outer" from
// outside; credentials that are not an object are passed over in favour of the outer fields; a
// null inner name falls through to the doctor's name, which an outer name would beat. A numeric
// password becomes text.
TEST(IssuedCredentials, InnerObjectFirstThenOuterThenDoctorName) {
    struct Case {
        const char* json;
        IssuedCredentials expected;
    };
    const std::vector<Case> cases = {
        {R"({"name": "Outer", "credentials": {"username": "777", "password": "p1"}})",
         {"Outer", "Director/Surgeon", "777", "p1"}},
        {R"({"credentials": "hidden", "username": "u", "password": 1234, "role": "Agent"})", {"", "Agent", "u", "1234"}},
        {R"({"doctor_name": "Dr Z", "credentials": {"name": null}})", {"Dr Z", "Director/Surgeon", "", ""}},
        {R"({"doctor_name": "Dr Z", "name": "Named"})", {"Named", "Director/Surgeon", "", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(IssuedCredentials::fromJson(Json::parse(c.json)), c.expected) << c.json;
    const IssuedCredentials written{"n", "r", "u", "p"};
    EXPECT_EQ(written.toJson().dump(),
              R"({"name":"n","role":"r","username":"u","password":"p"})");
}

TEST(SupervisorMatrix, RootTreeWinsOverEndlessTreeAndBadShapesFail) {
    // Gives the id of whichever tree was chosen, or nothing if the reply holds neither, so that
    // the order of preference shows in one number.
    const auto rootId = [](const char* json) -> std::optional<qint64> {
        const SupervisorMatrix m = SupervisorMatrix::fromJson(Json::parse(json));
        return m.rootTree ? std::optional<qint64>(m.rootTree->id) : std::nullopt;
    };
    EXPECT_EQ(rootId(R"({"root_tree": {"id": 1}, "endless_tree": {"id": 2}})"), 1);
    // A null root_tree counts as absent and lets the second tree in. A root_tree of the wrong
    // kind, such as 5 below, is an error and not a reason to fall back.
    EXPECT_EQ(rootId(R"({"root_tree": null, "endless_tree": {"id": 2}})"), 2);
    EXPECT_EQ(rootId(R"({"kpis": {"a": 1}})"), std::nullopt);

    for (const char* bad : {R"({"kpis": []})", R"({"root_tree": 5})", R"({"partners": [{"name": 3}]})",
                            R"({"geography": {}})"}) {
        EXPECT_THROW(SupervisorMatrix::fromJson(Json::parse(bad)), ShapeError) << bad;
    }
    // An empty geography entry is valid and gets its defaults in both languages. The count "4" is
    // converted to a number, while the indicators are kept as they came, so "35" stays a string.
    const SupervisorMatrix m = SupervisorMatrix::fromJson(Json::parse(R"({"geography": [{}], "specialty_matrix":
        [{"count": "4"}], "kpis": {"saas_commission_percent": "35"}})"));
    EXPECT_EQ(m.geography[0].nameEn, "Unknown");
    EXPECT_EQ(m.geography[0].nameAr, "غير معروف");
    EXPECT_EQ(m.specialtyMatrix[0].count, 4);
    EXPECT_EQ(m.specialtyMatrix[0].specialtyDisplay, "Other");
    EXPECT_EQ(m.kpis["saas_commission_percent"], "35");
}

TEST(DistributorDashboardData, AbsentDataGivesDefaultsAndAWrongKindListFails) {
    // A null pointer stands for a reply without data and gives the defaults. The empty array
    // further down is data of the wrong kind and throws.
    const DistributorDashboardData empty = DistributorDashboardData::fromData(nullptr);
    EXPECT_TRUE(empty.agreement.isActive);
    EXPECT_DOUBLE_EQ(empty.agreement.saasCommissionPercent, 0.0);
    EXPECT_TRUE(empty.clinics.isEmpty());

    const Json data = Json::parse(R"({"available_balance": "1234.56", "saas_comm": "N/A", "my_labs": [{"id": 3}]})");
    const DistributorDashboardData read = DistributorDashboardData::fromData(&data);
    EXPECT_DOUBLE_EQ(read.availableBalance, 1234.56);
    // An unreadable amount gives zero without failing the rest of the record, whereas a list field
    // holding an object fails the whole read.
    EXPECT_DOUBLE_EQ(read.saasComm, 0.0);
    ASSERT_EQ(read.labs.size(), 1);

    const Json wrongList = Json::parse(R"({"clinics_data": {"id": 1}})");
    EXPECT_THROW(DistributorDashboardData::fromData(&wrongList), ShapeError);
    const Json notObject = Json::array();
    EXPECT_THROW(DistributorDashboardData::fromData(&notObject), ShapeError);
}

}  // namespace
