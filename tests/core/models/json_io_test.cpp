/*
 * These tests check how JSON values are read into texts, integers, reals and flags. The lenient
 * readers convert between kinds where the text of a value allows it, and otherwise give nothing or
 * the fallback. The strict readers accept one kind only and throw on another, but treat null and
 * missing alike as a reason to use the fallback. The first suite runs one table of values through
 * all four lenient scalar readers, and the later tests look up fields of objects.
 */
#include "core/models/json_io.h"
#include "tests/support/qstring_printer.h"

#include <gtest/gtest.h>

#include <cmath>


namespace {

using jsonio::Json;

// One JSON input and what each reader must make of it. An empty optional means that the reader
// gives no value. The flag defaults to false, so only the case that expects true has to name it.
struct ScalarCase {
    const char* json;
    std::optional<QString> text;
    std::optional<qint64> integer;
    std::optional<double> real;
    bool flag = false;
};

class ScalarForms : public ::testing::TestWithParam<ScalarCase> {};

// Each value goes through all four readers, so a case also shows what the other readers refuse. A
// string and a number with the same text give the same integer and real: 12 and "12" both read as
// 12 and 12.0.
TEST_P(ScalarForms, ReadThroughTheTextForm) {
    const ScalarCase& c = GetParam();
    const Json value = Json::parse(c.json);
    EXPECT_EQ(jsonio::textOf(value), c.text);
    EXPECT_EQ(jsonio::integerOf(value), c.integer);
    EXPECT_EQ(jsonio::realOf(value), c.real);
    EXPECT_EQ(jsonio::flagOf(value), c.flag);
}

// The whole text must be a number: a leading space, trailing letters or a second sign give
// nothing, and so do "NaN" and "-inf". An integer must also fit qint64. 18446744073709551615 is
// 2^64 - 1, above the limit of 2^63 - 1, so it reads only as a real. Of the flags, only the JSON
// value true counts, not the string "true". Objects and arrays have a compact text, while null has
// none.
INSTANTIATE_TEST_SUITE_P(
    Values, ScalarForms,
    ::testing::Values(ScalarCase{"12", "12", 12, 12.0},                     //
                      ScalarCase{R"("12")", "12", 12, 12.0},                //
                      ScalarCase{"-7", "-7", -7, -7.0},                     //
                      ScalarCase{R"("+7")", "+7", 7, 7.0},                  //
                      ScalarCase{R"("+-1")", "+-1", std::nullopt, std::nullopt},  // a sign after a sign
                      ScalarCase{R"("++1.5")", "++1.5", std::nullopt, std::nullopt},  //
                      ScalarCase{R"("+")", "+", std::nullopt, std::nullopt},      //
                      ScalarCase{"12.0", "12.0", std::nullopt, 12.0},       // a real is no integer
                      ScalarCase{R"("12.5")", "12.5", std::nullopt, 12.5},  //
                      ScalarCase{R"("1500.00")", "1500.00", std::nullopt, 1500.0},
                      ScalarCase{"0.1", "0.1", std::nullopt, 0.1},                //
                      ScalarCase{R"("1e3")", "1e3", std::nullopt, 1000.0},        //
                      ScalarCase{R"(" 12")", " 12", std::nullopt, std::nullopt},  //
                      ScalarCase{R"("12abc")", "12abc", std::nullopt, std::nullopt},
                      ScalarCase{R"("")", "", std::nullopt, std::nullopt},        //
                      ScalarCase{R"("NaN")", "NaN", std::nullopt, std::nullopt},  //
                      ScalarCase{R"("-inf")", "-inf", std::nullopt, std::nullopt},
                      ScalarCase{R"("99999999999999999999")", "99999999999999999999", std::nullopt, 1e20},
                      ScalarCase{"18446744073709551615", "18446744073709551615", std::nullopt, 18446744073709551615.0},
                      ScalarCase{"true", "true", std::nullopt, std::nullopt, true},
                      ScalarCase{R"("true")", "true", std::nullopt, std::nullopt, false},
                      ScalarCase{"false", "false", std::nullopt, std::nullopt, false},
                      ScalarCase{R"("نص")", "نص", std::nullopt, std::nullopt},  //
                      ScalarCase{R"({"a":1})", R"({"a":1})", std::nullopt, std::nullopt},
                      ScalarCase{"[1,2]", "[1,2]", std::nullopt, std::nullopt},  //
                      ScalarCase{"null", std::nullopt, std::nullopt, std::nullopt}));

TEST(JsonFields, MissingNullAndNonObjectsFallBack) {
    const Json object = Json::parse(R"({"present": "x", "nothing": null})");
    EXPECT_EQ(jsonio::text(object, "present", "fallback"), "x");
    EXPECT_EQ(jsonio::text(object, "nothing", "fallback"), "fallback");
    EXPECT_EQ(jsonio::text(object, "missing", "fallback"), "fallback");
    // The field is there, but "x" is no number, so a value that cannot be converted falls back
    // just like a missing one.
    EXPECT_EQ(jsonio::integer(object, "present", 9), 9);
    EXPECT_EQ(jsonio::real(object, "missing", 2.5), 2.5);
    // Looking up a key in an array or a plain string gives nothing and does not throw.
    EXPECT_FALSE(jsonio::optText(Json::parse("[1]"), "present"));
    EXPECT_FALSE(jsonio::optText(Json::parse("\"text\""), "present"));
}

// The keys are tried in order, and the first one with a value other than null wins. An empty text
// is such a value, so "a": "" hides "b". The number 3 comes back as the text "3", as with the
// other lenient readers.
TEST(JsonFields, FallbackKeysCountOnlyWhenTheFirstIsMissingOrNull) {
    EXPECT_EQ(jsonio::optText(Json::parse(R"({"a": "", "b": "y"})"), {"a", "b"}), "");
    EXPECT_EQ(jsonio::optText(Json::parse(R"({"a": null, "b": "y"})"), {"a", "b"}), "y");
    EXPECT_EQ(jsonio::optText(Json::parse(R"({"b": 3})"), {"a", "b"}), "3");
    EXPECT_FALSE(jsonio::optText(Json::parse(R"({"c": 3})"), {"a", "b"}));
}

TEST(JsonFields, StrictReadersTakeOnlyTheirKindAndFallBackOnNullOrMissing) {
    const Json object = Json::parse(R"({"name": "Ali", "count": 777, "on": false, "yes": "true", "none": null})");
    EXPECT_EQ(jsonio::strictText(object, "name", "x"), "Ali");
    EXPECT_EQ(jsonio::strictText(object, "none", "x"), "x");
    EXPECT_EQ(jsonio::strictText(object, "missing", "x"), "x");
    // The lenient text reader would turn 777 into "777"; the strict one throws, so a reply of the
    // wrong shape is noticed and not converted.
    EXPECT_THROW(jsonio::strictText(object, "count"), jsonio::JsonShapeError);
    EXPECT_THROW(jsonio::strictText(object, "on"), jsonio::JsonShapeError);

    // The fallback is the opposite of the stored value, so false can only have come from the field
    // itself.
    EXPECT_FALSE(jsonio::strictFlag(object, "on", true));
    EXPECT_TRUE(jsonio::strictFlag(object, "none", true));
    EXPECT_FALSE(jsonio::strictFlag(object, "missing"));
    // A given fallback does not cover a value of the wrong kind: the string "true" throws and is
    // not read as a flag.
    EXPECT_THROW(jsonio::strictFlag(object, "yes", true), jsonio::JsonShapeError);
    EXPECT_THROW(jsonio::strictFlag(object, "count"), jsonio::JsonShapeError);
}

}  // namespace
