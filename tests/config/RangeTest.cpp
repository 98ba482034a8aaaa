/*
 * Tests ranges that come in by two routes: the text of a constant, read by AsRange, and the text
 * of a table row, which FromRow encodes to bytes and decodes again. Ranges are mostly compared by
 * what they admit: DigitsInside lists the digits that pass Check, and ManyDraws collects what
 * Random returns. Further tests cover refused texts, overflowing numbers, dates and fractions.
 */
#include "config/records/Range.h"

#include "base/bytes/ByteReader.h"
#include "base/bytes/ByteWriter.h"
#include "config/codec/CodecUtil.h"
#include "config/records/Ranger.h"

#include <gmock/gmock.h>

#include <functional>

namespace Cfg {
namespace {

using testing::ElementsAre;
using testing::ThrowsMessage;

// The text is written as an encoded string and parsed by Decode, so a malformed one throws from
// here.
Range<int> FromRow(std::string_view text)
{
    ByteWriter writer;
    CodecUtil::EncodeString(writer, text);
    ByteReader reader(writer.Data());
    Range<int> range;
    range.Decode(reader);
    return range;
}

// Probing 0 to 9 turns a range into a comparable string: "(5,8]" gives "678". A range wholly
// outside these digits looks the same as one that holds nothing.
std::string DigitsInside(const Range<int>& range)
{
    std::string digits;
    for (int digit = 0; digit <= 9; ++digit) {
        digits += range.Check(digit) ? std::to_string(digit) : "";
    }
    return digits;
}

template <class T>
std::set<T> ManyDraws(const Range<T>& range)
{
    std::set<T> drawn;
    for (int i = 0; i < 500; ++i) {
        drawn.insert(range.Random());
    }
    return drawn;
}

TEST(Range, BothBracketsCountInRowsAndInConstants)
{
    const std::pair<const char*, const char*> cases[] = {
        {"[5,8]", "5678"},   {"[5,8)", "567"}, {"(5,8]", "678"}, {"(5,8)", "67"},
        {"[ 1 , 2 ]", "12"}, {"(6,]", "789"},  {"[,2)", "01"},   {"[,]", "0123456789"},
    };
    for (const auto& [text, inside] : cases) {
        EXPECT_EQ(DigitsInside(FromRow(text)), inside) << text;
        EXPECT_EQ(Range<int>::AsRange("int", text), FromRow(text)) << text;
        EXPECT_EQ(FromRow(FromRow(text).ToSourceText()), FromRow(text)) << text;
    }
}

TEST(Range, TheEmptyTextIsZeroInAConstantAndBoundlessInARow)
{
    EXPECT_EQ(DigitsInside(Range<int>::AsRange("int", "")), "0");
    // The stored bounds are the int extremes swapped, min above max. Check must take this pair as
    // no limit, not as an empty range.
    EXPECT_EQ(FromRow("").ToString(), "[2147483647,-2147483648]");
    EXPECT_TRUE(FromRow("").Check(INT32_MIN));
}

TEST(Range, RefusesMalformedTexts)
{
    for (const char* text : {"5", "[5]", "[a,1]", "[1,", ",1]", "[1,2147483648]"}) {
        EXPECT_THROW(FromRow(text), FormatError) << text;
    }
    // A number outside its type is an overflow; anything else that is no number is a format error alone.
    EXPECT_THROW(FromRow("[1,2147483648]"), OverflowError);
    const struct
    {
        std::function<void()> Read;
        bool IsOverflow;
    } values[] = {
        {[] { static_cast<void>(Int::ValueOf("2147483648")); }, true},
        {[] { static_cast<void>(Int::ValueOf("-2147483649")); }, true},
        {[] { static_cast<void>(Byt::ValueOf("256")); }, true},
        {[] { static_cast<void>(Byt::ValueOf("-1")); }, true},
        {[] { static_cast<void>(Lng::ValueOf("9223372036854775808")); }, true},
        {[] { static_cast<void>(Flt::ValueOf("1e39")); }, true},
        {[] { static_cast<void>(Int::ValueOf("2147483647x")); }, false},
        {[] { static_cast<void>(Int::ValueOf("1.5")); }, false},
        {[] { static_cast<void>(Byt::ValueOf("--1")); }, false},
        {[] { static_cast<void>(Int::ValueOf("")); }, false},
    };
    for (const auto& [read, isOverflow] : values) {
        // OverflowError has to be caught first. It is a FormatError too, as the loop over the
        // texts shows with [1,2147483648], so the other order would take overflows for plain
        // format errors.
        try {
            read();
            ADD_FAILURE() << "a value was read";
        } catch (const OverflowError&) {
            EXPECT_TRUE(isOverflow);
        } catch (const FormatError& error) {
            EXPECT_FALSE(isOverflow) << error.what();
        }
    }
    EXPECT_THAT([] { Range<uint8_t>::AsRange("byte", "[1,2]"); },
                ThrowsMessage<std::invalid_argument>("unsupported range value type byte"));
    EXPECT_THAT([] { Range<int>::AsRange("int", "[9,5)"); }, ThrowsMessage<std::invalid_argument>("min > max : 9 > 5"));
    // The reversed range that a constant refuses does decode from a row, where it admits no digit.
    EXPECT_EQ(DigitsInside(FromRow("[9,5)")), "");
}

TEST(Range, DrawsEveryValueInsideAndNoOther)
{
    EXPECT_THAT(ManyDraws(FromRow("[1,3]")), ElementsAre(1, 2, 3));
    EXPECT_THAT(ManyDraws(FromRow("(1,3)")), ElementsAre(2));
    // The brackets exclude the one bound there is, yet a draw must still give 5 instead of
    // failing.
    EXPECT_THAT(ManyDraws(FromRow("(5,5)")), ElementsAre(5));
    EXPECT_THAT(ManyDraws(FromRow("(2147483645,]")), ElementsAre(INT32_MAX - 1, INT32_MAX));
    EXPECT_THAT(ManyDraws(Byt::Create("254", "", false, false)), ElementsAre(254, 255));
    EXPECT_THROW(Range<int64_t>(1, 2).Random(), std::logic_error);
}

TEST(Range, HoldsDatesAndFractionsToo)
{
    const auto thisYearOn = Range<DateTime>::AsRange("date", "[2023-01-01,)");
    EXPECT_TRUE(thisYearOn.Check(DateTime(2040, 1, 1)));
    EXPECT_FALSE(thisYearOn.Check(DateTime(2022, 12, 31)));
    EXPECT_TRUE(Range<float>::AsRange("float", "(,0.5]").Check(-1e30f));
    // 0.25 has an exact binary form, so the text and the literal are the same double and the open
    // bracket alone decides.
    EXPECT_FALSE(Range<double>::AsRange("double", "(0.25,]").Check(0.25));
}

} // namespace
} // namespace Cfg
