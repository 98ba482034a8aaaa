/*
 * Checks how values turn into text: composite formats with numbered places, format strings for
 * integers, floats and times, and enum names in both directions. Most number cases are rows of
 * value, format and expected text that one loop passes to ToString, so a new rule usually needs
 * one more row, and a failing row prints its format.
 */
#include "base/text/Format.h"

#include "base/time/DateTime.h"

#include <gmock/gmock.h>

#include <limits>

namespace base {
namespace {

// The values leave a wide gap on purpose: 0 and 3 lie between Low and High and serve as values
// without a name.
enum class Tide
{
    Low = -1,
    High = 500
};
ENUM_NAMES(Tide, Low, High)

TEST(Format, FillsPlacesInAnyOrderAndPadsThem)
{
    EXPECT_EQ(Format("{1}{0}{1} {{{0}}}", "a", std::string("b")), "bab {a}");
    // Width counts characters, not bytes: 水 takes three bytes in UTF-8 and still gets three spaces
    // to fill four columns. A negative width pads on the right. The format applies before the
    // padding, so 2.25 becomes 2.3 and then gets three spaces.
    EXPECT_EQ(Format("[{0,4}][{0,-4}][{1,6:F1}]", "水", 2.25), "[   水][水   ][   2.3]");
    // An empty optional writes nothing, and a uint8_t is written as a number although it is a
    // character type in C++.
    EXPECT_EQ(Format("{0} {1} {2}|{3}|", true, 'x', uint8_t{7}, std::optional<int>()), "True x 7||");
    EXPECT_EQ(Format("{0:HH时mm分ss秒}", DateTime(2024, 1, 2, 3, 4, 5)), "03时04分05秒");
    EXPECT_EQ(FormatList("{1}-{0}", std::vector<std::string>{"a", "b"}), "b-a");
}

TEST(Format, RefusesMalformedFormats)
{
    // The single argument is 1.5, so {1} points past the end, and {0:D2} fails because D does not
    // take a floating-point value.
    for (const char* format : {"{1}", "{0", "}", "{}", "{a}", "{-1}", "{0,x}", "{0:Q}", "{0:D2}"}) {
        EXPECT_THROW(Format(format, 1.5), FormatError) << format;
    }
}

TEST(Format, WritesIntegers)
{
    // A comma between digit places groups by thousands, while one just before the point divides by
    // 1000: 1500 under "0,.#K" gives 1.5K. Digits fill the places from the right and the surplus
    // goes before the first, so 12345 under "00-00" gives 123-45. A section for negatives replaces
    // the minus sign, hence (3).
    const std::tuple<int, const char*, const char*> cases[] = {{5, "D2", "05"},
                                                               {-5, "D3", "-005"},
                                                               {1234567, "N0", "1,234,567"},
                                                               {-123, "N", "-123.00"},
                                                               {255, "X4", "00FF"},
                                                               {-1, "x", "ffffffff"},
                                                               {7, "00", "07"},
                                                               {123, "00", "123"},
                                                               {0, "#,0", "0"},
                                                               {-1234, "#,0", "-1,234"},
                                                               {0, "#", ""},
                                                               {1500, "0.#,K", "1500K"},
                                                               {1500, "0,.#K", "1.5K"},
                                                               {3, "+0;-0;nil", "+3"},
                                                               {-3, "+0;(0)", "(3)"},
                                                               {0, "+0;-0;nil", "nil"},
                                                               {12345, "00-00", "123-45"},
                                                               {4, "'#'0", "#4"}};
    for (const auto& [value, format, text] : cases) {
        EXPECT_EQ(ToString(value, format), text) << format;
    }
    // The smallest int64_t has no positive counterpart in its type, so a writer that simply
    // negates the value would overflow here.
    EXPECT_EQ(ToString(std::numeric_limits<int64_t>::min(), "N0"), "-9,223,372,036,854,775,808");
}

TEST(Format, RoundsTheDecimalDigitsOfFloatsHalfUp)
{
    // The float nearest 2.675 is about 2.67499995, which would round down to 2.67; rounding its
    // short decimal digits instead gives 2.68. A negative value that rounds to zero loses its
    // sign.
    const std::tuple<float, const char*, const char*> cases[] = {
        {0.1f, "", "0.1"},
        {1.f / 3, "", "0.3333333"},
        {1234567.f, "", "1234567"},
        {1e7f, "", "1E+07"},
        {1e-4f, "", "0.0001"},
        {1.5e-5f, "", "1.5E-05"},
        {-0.f, "", "0"},
        {2.675f, "F2", "2.68"},
        {0.5f, "F0", "1"},
        {9.996f, "F2", "10.00"},
        {-0.001f, "F2", "0.00"},
        {0.005f, "F2", "0.01"},
        {0.1234f, "P1", "12.3 %"},
        {0.256f, "0%", "26%"},
        {1.5f, "0.##", "1.5"},
        {2.f, "0.##", "2"},
        {0.5f, "#.00", ".50"},
        {1234.5f, "E2", "1.23E+003"},
        {1.f / 3, "R", "0.333333343"},
        {-std::numeric_limits<float>::infinity(), "F1", "-Infinity"},
        {std::numeric_limits<float>::quiet_NaN(), "", "NaN"}};
    for (const auto& [value, format, text] : cases) {
        EXPECT_EQ(ToString(value, format), text) << format;
    }
    // The double sum is 0.30000000000000004, so the default text must hold fewer digits than the
    // exact value needs.
    EXPECT_EQ(ToString(0.1 + 0.2), "0.3");
    EXPECT_EQ(ToString(1e15), "1E+15");
}

TEST(EnumNames, GoBothWays)
{
    // Tide{3} has no name, so its number is written instead of failing.
    EXPECT_EQ(Format("{0} {0:D} {1}", Tide::High, Tide{3}), "High 500 3");
    EXPECT_EQ(TryParseEnum<Tide>("Low"), Tide::Low);
    EXPECT_EQ(TryParseEnum<Tide>("low"), std::nullopt);
    EXPECT_EQ(TryParseEnum<Tide>("low", true), Tide::Low);
    EXPECT_THAT(EnumValues<Tide>(), testing::ElementsAre(Tide::Low, Tide::High));
    EXPECT_FALSE(IsDefined(Tide{0}));
}

} // namespace
} // namespace base
