#include "core/l10n/number_text.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>


namespace {

TEST(NumberText, GroupedAmountsRoundHalvesUpAndGroupByThrees) {
    const std::vector<std::pair<double, const char*>> cases = {
        {0, "0"},         {999, "999"},          {1000, "1,000"},       {1234567.5, "1,234,568"},
        {2.5, "3"},       {0.49, "0"},           {-0.4, "0"},           {-1234.5, "-1,235"},
        {100000, "100,000"}, {1e12, "1,000,000,000,000"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(groupedAmountText(value), text) << value;
}

TEST(NumberText, ShortestRealKeepsOneDecimalAtLeast) {
    const std::vector<std::pair<double, const char*>> cases = {
        {40, "40.0"}, {12.5, "12.5"}, {0.1, "0.1"}, {0, "0.0"}, {-7, "-7.0"}, {35.25, "35.25"},
        {1.0 / 3.0, "0.3333333333333333"}, {1e21, "1e+21"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(shortestRealText(value), text) << value;
    EXPECT_EQ(shortestRealText(std::numeric_limits<double>::quiet_NaN()), "NaN");
}

TEST(NumberText, CoordinatesArePlainDecimalsWithOneDigitAfterThePointAtLeast) {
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

}  // namespace
