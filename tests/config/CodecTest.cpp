/*
 * The binary codec of the config rows and the parsers of text values are checked on exact inputs
 * and outputs. Binary cases go through Decoded, which runs one decoder over a byte string; text
 * cases call the Util parsers directly. Malformed input mostly throws, but some parsers accept it
 * and return what they can.
 */
#include "base/bytes/ByteReader.h"
#include "base/bytes/ByteWriter.h"
#include "config/codec/CodecUtil.h"
#include "config/codec/Util.h"
#include "config/records/I18n.h"
#include "config/tables/common.h"

#include <gmock/gmock.h>

namespace Cfg {
namespace {

using testing::ElementsAre;

// The decoder must also use up all the bytes, so a right value with leftover input still fails.
template <class Result>
Result Decoded(Result (*decode)(ByteReader&), const Bytes& bytes)
{
    ByteReader reader(bytes);
    Result result = decode(reader);
    EXPECT_TRUE(reader.AtEnd());
    return result;
}

TEST(Codec, IntsAreZigzagVarints)
{
    // Zigzag maps n to 2n and a negative n to -2n - 1. So 300 becomes 600, whose low seven bits
    // 0x58 are written with the continuation bit as 0xd8, followed by 600 >> 7 = 4.
    const std::pair<int32_t, Bytes> cases[] = {
        {0, {0x00}},
        {-1, {0x01}},
        {1, {0x02}},
        {-2, {0x03}},
        {300, {0xd8, 0x04}},
        {INT32_MAX, {0xfe, 0xff, 0xff, 0xff, 0x0f}},
        {INT32_MIN, {0xff, 0xff, 0xff, 0xff, 0x0f}},
    };
    for (const auto& [number, bytes] : cases) {
        EXPECT_EQ(Decoded(CodecUtil::UncompactInt, bytes), number);
        EXPECT_EQ(Decoded(CodecUtil::UncompactLong, bytes), number);
        ByteWriter writer;
        CodecUtil::CompactInt(writer, number);
        EXPECT_EQ(writer.Data(), bytes);
    }
}

TEST(Codec, ALongHoldsOnly32Bits)
{
    // The fifth byte adds 0x10 << 28, which is bit 32, and that is cut off, leaving 0. The writer
    // refuses such a number instead of cutting it.
    EXPECT_EQ(Decoded(CodecUtil::UncompactLong, {0x80, 0x80, 0x80, 0x80, 0x10}), 0);
    ByteWriter writer;
    EXPECT_THROW(CodecUtil::CompactInt(writer, int64_t{INT32_MAX} + 1), std::out_of_range);
}

TEST(Codec, AVarintMayBeOfAnyLengthButMustEnd)
{
    // Ten bytes that all announce another one run out of data. The eleventh is shifted by 70,
    // which wraps to 6 in 64 bits and gives 64.
    Bytes eleven(10, 0x80);
    EXPECT_THROW(Decoded(CodecUtil::UncompactVarint, eleven), EndOfData);
    eleven.push_back(0x01);
    EXPECT_EQ(Decoded(CodecUtil::UncompactVarint, eleven), 1 << (70 - 64));
}

TEST(Codec, AStringGivesWhatIsThere)
{
    // The length is a zigzag number: 0x06 means 3 bytes and 0x20 means 16, of which only the two
    // present are returned. 0x01 means -1 and is refused, and a byte that is not UTF-8 becomes the
    // replacement character.
    EXPECT_EQ(Decoded(CodecUtil::DecodeString, {0x00}), "");
    EXPECT_EQ(Decoded(CodecUtil::DecodeString, {0x06, 'a', 'b', 'c'}), "abc");
    EXPECT_EQ(Decoded(CodecUtil::DecodeString, {0x20, 'a', 'b'}), "ab");
    EXPECT_EQ(Decoded(CodecUtil::DecodeString, {0x02, 0xff}), "\uFFFD");
    EXPECT_THROW(Decoded(CodecUtil::DecodeString, {0x01}), FormatError);
}

TEST(Codec, EndlesslyNestedTextArgumentsFailTheRow)
{
    // Each round nests one level deeper; the decoder must give up with an error before the
    // recursion exhausts the stack.
    Bytes nested;
    for (int depth = 0; depth < 100'000; ++depth) {
        nested.insert(nested.end(), {0x00, 0x00, 0x02});
    }
    ByteReader reader(nested);
    EXPECT_THROW(I18nArg().Decode(reader), FormatError);
}

TEST(ConfigText, DurationsAddUpTheirUnits)
{
    // Units may come in any order and case: 30M2H is 1,800,000 + 7,200,000. A repeated unit counts
    // once, and only the digits right before a unit count, so 1.5h is five hours. A number without
    // a unit, or a unit without a number, adds 0.
    const std::pair<const char*, int64_t> cases[] = {
        {"1d2h3m4s5ms", 93'784'005},
        {"30M2H", 9'000'000},
        {"250ms", 250},
        {"1h1h", 3'600'000},
        {"1.5h", 18'000'000},
        {"2592000000ms", 2'592'000'000},
        {"2000", 0},
        {"h", 0},
        {"", 0},
    };
    for (const auto& [text, milliseconds] : cases) {
        EXPECT_EQ(Util::StrToTime(text), milliseconds) << text;
    }
}

TEST(ConfigText, DatesHaveExactlyTwoForms)
{
    EXPECT_EQ(Util::StrToDateTime("2023-05-01"), DateTime(2023, 5, 1));
    EXPECT_EQ(Util::StrToDateTime("2023-05-01 13:45:00"), DateTime(2023, 5, 1, 13, 45));
    // The last date but one has the right form but does not exist in the calendar, and is refused
    // too.
    for (const char* text : {"2023-5-01", "2023/05/01", "2023-05-01T13:45:00", "2023-05-01 13:45", "2023-02-30", ""}) {
        EXPECT_THROW(Util::StrToDateTime(text), FormatError) << text;
    }
}

TEST(ConfigText, ListsAndVectors)
{
    EXPECT_THAT(Util::StrToListint("1@ +2 @-3"), ElementsAre(1, 2, -3));
    EXPECT_THROW(Util::StrToListint("1@@3"), FormatError);
    EXPECT_THROW(Util::StrToListlong(""), FormatError);
    // In a cost, parts after the second are dropped and a missing second part becomes 0.
    EXPECT_THAT(Util::StrToListAssetCost("7,20,99@5"),
                ElementsAre(testing::FieldsAre(7, 20), testing::FieldsAre(5, 0)));

    // A two-part vector ignores a third part, while a three-part one throws when a part is
    // missing. Empty text gives the default vector in both.
    EXPECT_EQ(Util::StrToV2("1.5,2,9"), Vector2(1.5f, 2));
    EXPECT_EQ(Util::StrToV3("1,2,3"), Vector3(1, 2, 3));
    EXPECT_EQ(Util::StrToV2(""), Vector2());
    EXPECT_EQ(Util::StrToV3(""), Vector3());
    for (const char* text : {",", "1", "1,2", "1,x,3"}) {
        EXPECT_THROW(Util::StrToV3(text), FormatError) << text;
    }
}

} // namespace
} // namespace Cfg
