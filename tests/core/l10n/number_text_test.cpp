/*
 * These tests pin the exact text that each number formatter gives for a double, from everyday
 * amounts and coordinates to the limits of the type. They cover rounding, the decimal that is kept
 * at least, the sign of zero, values that are not finite and the switch to an exponent. The
 * formatters are called directly, with no setup or order between the tests.
 */
#include "core/l10n/number_text.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>


namespace {

TEST(NumberText, GroupedAmountsRoundHalvesUpAndGroupByThrees) {
    // Halves move away from zero: 2.5 gives 3 and -1234.5 gives -1,235. A negative value that
    // rounds to zero loses its sign, so -0.4 is "0" and not "-0".
    const std::vector<std::pair<double, const char*>> cases = {
        {0, "0"},         {999, "999"},          {1000, "1,000"},       {1234567.5, "1,234,568"},
        {2.5, "3"},       {0.49, "0"},           {-0.4, "0"},           {-1234.5, "-1,235"},
        {100000, "100,000"}, {1e12, "1,000,000,000,000"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(groupedAmountText(value), text) << value;
}

TEST(NumberText, ShortestRealKeepsOneDecimalAtLeast) {
    // A whole number gets ".0", but the exponent form does not: 1e21 is "1e+21".
    const std::vector<std::pair<double, const char*>> cases = {
        {40, "40.0"}, {12.5, "12.5"}, {0.1, "0.1"}, {0, "0.0"}, {-7, "-7.0"}, {35.25, "35.25"},
        {1.0 / 3.0, "0.3333333333333333"}, {1e21, "1e+21"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(shortestRealText(value), text) << value;
    EXPECT_EQ(shortestRealText(std::numeric_limits<double>::quiet_NaN()), "NaN");
}

TEST(NumberText, CoordinatesArePlainDecimalsWithOneDigitAfterThePointAtLeast) {
    // Coordinates never use an exponent, so 0.00005 is written out in full. Negative zero drops
    // its sign, while a tiny negative value keeps it. A comma without a space joins the two.
    const struct {
        double latitude, longitude;
        const char* text;
    } cases[] = {
        {15.3694, 44.191, "15.3694,44.191"}, {44, 0.00005, "44.0,0.00005"}, {-0.0000001, 180, "-0.0000001,180.0"},
        {-0.0, -90, "0.0,-90.0"},           {1.0 / 3.0, 0, "0.3333333333333333,0.0"},
    };
    for (const auto& c : cases) EXPECT_EQ(coordinatesText(c.latitude, c.longitude), c.text) << c.text;
}

TEST(NumberText, OneDecimalIsFixed) {
    EXPECT_EQ(oneDecimalText(12.46), "12.5");
    EXPECT_EQ(oneDecimalText(7), "7.0");
    EXPECT_EQ(oneDecimalText(35), "35.0");
}

// Every double a reply can carry, each formatter's text of it, whole. An amount shows the digits of the
// shortest text that reads back to its value (1e70 is a one and seventy zeros), never a binary tail.
TEST(NumberText, ExtremeValuesKeepTheirWholeText) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double max = std::numeric_limits<double>::max();
    constexpr double tiny = std::numeric_limits<double>::denorm_min();
    // The 1 and one zero, then 23 groups of three zeros: 1 + 69 = 70 zeros. The 1e63 case takes 84
    // characters after the "10", which is 21 groups or 63 zeros.
    const std::string seventy = "10" + [] {
        std::string groups;
        for (int i = 0; i < 23; ++i) groups += ",000";
        return groups;
    }();
    // 9223372036854775807 is not a double and becomes 9223372036854775808. The amount fills up its
    // shortest digits with zeros and ends in 776,000, while the other two formatters write the
    // value out.
    const struct {
        double value;
        std::string amount, oneDecimal, shortest;
    } cases[] = {
        {nan, "0", "NaN", "NaN"},
        {inf, "0", "Infinity", "Infinity"},
        {-inf, "0", "-Infinity", "-Infinity"},
        {-0.0, "0", "0.0", "-0.0"},
        {-0.04, "0", "0.0", "-0.04"},
        {1e63, "1" + seventy.substr(2, 84), "", "1e+63"},
        {1e70, seventy, "", "1e+70"},
        {9223372036854775807.0, "9,223,372,036,854,776,000", "9223372036854775808.0", "9223372036854775808.0"},
        {-9007199254740993.0, "-9,007,199,254,740,992", "-9007199254740992.0", "-9007199254740992.0"},
        {tiny, "0", "0.0", "5e-324"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(groupedAmountText(c.value).toStdString(), c.amount) << c.value;
        // An empty text in the table means that this formatter is not checked for the value.
        if (!c.oneDecimal.empty()) {
            EXPECT_EQ(oneDecimalText(c.value).toStdString(), c.oneDecimal) << c.value;
        }
        EXPECT_EQ(shortestRealText(c.value).toStdString(), c.shortest) << c.value;
    }
    // The largest double: 309 digits in 103 groups, and the same digits with their point.
    const QString amount = groupedAmountText(max);
    // 103 groups have 102 commas between them.
    EXPECT_EQ(amount.size(), 309 + 102);
    EXPECT_TRUE(amount.startsWith("179,769,313,486,231,57")) << amount.toStdString();
    EXPECT_EQ(groupedAmountText(-max), "-" + amount);
    EXPECT_EQ(oneDecimalText(max).size(), 309 + 2);
    // The latitude has 309 digits and ".0", then comes the comma. The longitude is a minus sign,
    // "0." and 324 decimals, since the smallest double has its first digit in the 324th place.
    EXPECT_EQ(coordinatesText(max, -tiny).size(), 309 + 2 + 1 + 1 + 2 + 324);
}

}  // namespace
