/*
 * Checks the pure rules behind the matrix screen's texts, bars, search and icons, with no window,
 * service or event loop. Inputs and expected results sit in small tables, and the text streamed
 * after an expectation names the row that failed. The agent cases build a small tree by hand,
 * flatten it into a list and run the query on one agent at a time, which is the path a search
 * takes.
 */
#include "features/distribution/ui/matrix_rules.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;
using namespace matrix_rules;

TEST(MatrixRules, KpisReadNumbersAndNumericTextAndShowZeroOtherwise) {
    const Json kpis = {{"total_override_profit_yer", 1234567.5}, {"total_network_revenue_yer", "98000"},
                       {"grouped", "12,500"},                    {"nothing", nullptr},
                       {"total_clinics_hospitals", 42},          {"total_doctors_reached", "17"}};
    // The same value can read differently as money and as plain text. 1234567.5 is rounded to
    // 1,234,568 as money but stays as it came when plain, and "12,500" is no number as money (0)
    // yet passes through unchanged as plain text. Null and a missing key both give zero.
    const struct {
        const char* key;
        QString money;
        QString plain;
    } cases[] = {
        {"total_override_profit_yer", "1,234,568 YER", "1234567.5"},
        {"total_network_revenue_yer", "98,000 YER", "98000"},
        {"grouped", "0 YER", "12,500"},
        {"nothing", "0 YER", "0"},
        {"missing", "0 YER", "0"},
        {"total_clinics_hospitals", "42 YER", "42"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(moneyText(moneyKpi(kpis, c.key)), c.money) << c.key;
        EXPECT_EQ(plainKpi(kpis, c.key), c.plain) << c.key;
    }
    EXPECT_EQ(plainKpi(Json::array(), "total_doctors_reached"), QStringLiteral("0")) << "kpis of the wrong kind";
}

// The result stays within 0 and 1: 12 of 10 is cut to 1.0 and -2 of 10 is raised to 0.0. With a
// largest of 0, a value of 0 gives an empty bar and 3 a full one.
TEST(MatrixRules, BarsFillTheirShareOfTheLargestWithoutDividingByZero) {
    const struct {
        qint64 value, largest;
        double fill;
    } cases[] = {{5, 10, 0.5}, {10, 10, 1.0}, {0, 0, 0.0}, {3, 0, 1.0}, {12, 10, 1.0}, {-2, 10, 0.0}};
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(barFill(c.value, c.largest), c.fill) << c.value << "/" << c.largest;
}

TEST(MatrixRules, BlankOtherAndUnknownNamesShowTheirStandIns) {
    const struct {
        QString display;
        bool arabic;
        QString shown;
    } specialties[] = {
        {"Cardiology", false, "Cardiology"},
        {"Other", false, "General Practice & Surgery"},
        {"  ", false, "General Practice & Surgery"},
        {"تخصصات أخرى", true, "طب عام وجراحة"},
        {"OTHER", true, "طب عام وجراحة"},
    };
    for (const auto& c : specialties) EXPECT_EQ(specialtyShownName(c.display, c.arabic), c.shown) << c.display.toStdString();
    const struct {
        QString english, arabic;
        bool inArabic;
        QString shown;
    } zones[] = {
        {"Aden", "عدن", false, "Aden"},
        {"Aden", "عدن", true, "عدن"},
        {"Unknown", "غير معروف", false, "Capital HQ / Main Center"},
        {"Unknown", "غير معروف", true, "أمانة العاصمة / المركز الرئيسي"},
        {"Taiz", "", true, "أمانة العاصمة / المركز الرئيسي"},
        {"unknown zone", "تعز", true, "تعز"},
    };
    for (const auto& c : zones) EXPECT_EQ(geographyShownName(c.english, c.arabic, c.inArabic), c.shown) << c.english.toStdString();
}

FranchiseAgentNode matrixAgent(qint64 id, QString name, QString phone, QString territory,
                               std::vector<FranchiseAgentNode> children = {}) {
    FranchiseAgentNode node;
    node.id = id;
    node.name = std::move(name);
    node.phone = std::move(phone);
    node.territory = std::move(territory);
    node.children = std::move(children);
    return node;
}

// The order is depth first: agent 4 comes right after its parent 2 and before 3, the next child of
// the root. A null root gives an empty list.
TEST(MatrixRules, TheTreeFlattensRootFirstAndEachAgentMatchesForItselfOnly) {
    const FranchiseAgentNode root = matrixAgent(
        1, "Root Supervisor", "700000001", "Sana'a",
        {matrixAgent(2, "Amal", "711", "Aden", {matrixAgent(4, "Basim Grandchild", "7334455", "Mukalla")}),
         matrixAgent(3, "Fahd", "722", "Taiz")});
    std::vector<qint64> order;
    for (const FranchiseAgentNode* n : flattenAgentTree(&root)) order.push_back(n->id);
    EXPECT_EQ(order, (std::vector<qint64>{1, 2, 4, 3}));
    EXPECT_TRUE(flattenAgentTree(nullptr).empty());

    // A query may sit anywhere in the name, phone or territory, in either case: "33445" is found
    // inside 7334455.
    const struct {
        QString query;
        std::vector<qint64> visible;
    } cases[] = {
        {"", {1, 2, 4, 3}},
        {"BASIM", {4}},        // a grandchild alone; its parents do not come along
        {"mukalla", {4}},
        {"33445", {4}},
        {"aden", {2}},
        {"supervisor", {1}},
        {"nobody", {}},
    };
    for (const auto& c : cases) {
        std::vector<qint64> visible;
        for (const FranchiseAgentNode* n : flattenAgentTree(&root))
            if (matchesQuery(*n, c.query)) visible.push_back(n->id);
        EXPECT_EQ(visible, c.visible) << c.query.toStdString();
    }
}

// The comparison is exact, so upper case or a trailing blank falls back to the general icon.
TEST(MatrixRules, OnlyExactlyHospitalGetsTheHospitalIcon) {
    EXPECT_EQ(facilityIcon(QStringLiteral("hospital")), QStringLiteral("local_hospital"));
    for (const char* other : {"HOSPITAL", "clinic", "", "hospital "})
        EXPECT_EQ(facilityIcon(QString::fromLatin1(other)), QStringLiteral("medical_services")) << other;
}

}  // namespace
