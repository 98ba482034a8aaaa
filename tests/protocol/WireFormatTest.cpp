// The exact bytes, above all where they differ from what a standard library writes or accepts.

#include "protocol/messages/analytics.h"
#include "protocol/messages/city.h"
#include "protocol/messages/login.h"
#include "protocol/messages/mail.h"
#include "protocol/messages/player.h"
#include "protocol/messages/social.h"
#include "protocol/wire/CodedInputStream.h"
#include "protocol/wire/CodedOutputStream.h"
#include "protocol/wire/DecodeError.h"
#include "protocol/wire/PaddedLength.h"
#include "support/protocol/WireBytes.h"

#include <fmt/ranges.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>

namespace cspb {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

using test::Encoded;
using test::FromHex;

// Decodes into a new message, so fields absent from the input have their defaults. A DecodeError
// passes through to the caller.
template <class T>
T Decoded(const std::string& hex)
{
    T message;
    message.Decode(FromHex(hex));
    return message;
}

TEST(Encode, BlocksHaveLengthsOfFiveBytesAndTextsDoNot)
{
    LoginReq request;
    request.serverID = 5;
    request.cInfo = New<ClientInfo>();
    request.cInfo->platform = "a";
    // 32 is the tag of field 6 as a block. Its content, 1A 01 61, is three bytes long, and that 3
    // is padded to 83 80 80 80 00, while the text inside has the plain length 01.
    EXPECT_EQ(Encoded(request), "20 05 32 83 80 80 80 00 1A 01 61");

    request.cInfo->platform = std::string(297, 'a');
    // The text length 297 is A9 02. With its tag and length the text makes a block of 1 + 2 + 297
    // = 300 bytes, padded to AC 82 80 80 00.
    EXPECT_THAT(Encoded(request), testing::StartsWith("20 05 32 AC 82 80 80 00 1A A9 02 61"));
}

TEST(PaddedLength, EveryBitHasItsPlace)
{
    for (int bit = 0; bit < 35; ++bit) {
        Bytes bytes(PaddedLength::kSize);
        PaddedLength::Store(bytes.data(), uint64_t{1} << bit);
        EXPECT_EQ(CodedInputStream(bytes).ReadVarint(), uint64_t{1} << bit);
        uint64_t length = 0;
        // Five bytes of seven bits hold bits 0 to 34, and ReadVarint returns them all. TryLoad
        // must give the length back only up to bit 27, the last one in the first four bytes.
        EXPECT_EQ(PaddedLength::TryLoad(bytes.data(), length) && length == uint64_t{1} << bit, bit < 28) << bit;
    }
}

TEST(Encode, FieldsFollowTheirDeclarationAndNotTheirNumbers)
{
    LogoutReq logout;
    logout.requestID = 1;
    logout.playerID = 5;
    // C9 3E is the tag of field 1001 with a fixed value of eight bytes, yet it comes before field
    // 1.
    EXPECT_EQ(Encoded(logout), "C9 3E 01 00 00 00 00 00 00 00 08 05");

    QEL::UserClick click;
    click.BusinessName = "b";
    click.JsonAttrs["k"] = "v";
    click.ToPageId = "t";
    // The fields come out as 10, 100 and 11; the map entry is a block of six bytes with its key as
    // field 1 and its value as field 2.
    EXPECT_EQ(Encoded(click), "52 01 74 A2 06 86 80 80 80 00 0A 01 6B 12 01 76 5A 01 62");
}

TEST(Encode, PackedListsAreWrittenEvenWhenEmpty)
{
    EXPECT_EQ(Encoded(QEL::ClientFps()), "52 80 80 80 80 00");

    PropertyUnion property;
    property.fort = New<FortInfo>();
    // The outer length is 7: a tag of two bytes and a padded length of five for the empty list
    // inside fort.
    EXPECT_EQ(Encoded(property), "9A 01 87 80 80 80 00 9A 01 80 80 80 80 00");
}

TEST(Encode, ANullElementBecomesAnEmptyMessage)
{
    LC text;
    // The new element is a null pointer. An empty block keeps its place in the list, so after
    // decoding it is a message of defaults and no longer null.
    text.args.emplace_back();
    EXPECT_EQ(Encoded(text), "12 80 80 80 80 00");
    EXPECT_EQ(Decoded<LC>(Encoded(text)).args.at(0)->vI64, 0);
}

TEST(Encode, SignsAndZeros)
{
    Coord coord;
    coord.X = -1;
    // A negative number is extended to 64 bits, so -1 takes ten bytes. The unsigned flag below
    // needs only five, even with its top bit set.
    EXPECT_EQ(Encoded(coord), "08 FF FF FF FF FF FF FF FF FF 01");

    UnionSimpleInfo info;
    info.flag = 1u << 31;
    EXPECT_EQ(Encoded(info), "20 80 80 80 80 08");

    MailTextArg argument;
    argument.i32v = -1;
    argument.i64v = 1;
    argument.fltv = -0.0f;
    // These two fields interleave signs, so -1 is written as 1 and 1 as 2. Negative zero counts as
    // zero and is left out, but NaN must be written.
    EXPECT_EQ(Encoded(argument), "10 01 18 02");
    argument.fltv = NAN;
    EXPECT_TRUE(std::isnan(Decoded<MailTextArg>(Encoded(argument)).fltv));
}

// Seven bits to a byte, lowest first, one byte at a time.
Bytes VarintBytes(uint64_t value)
{
    Bytes bytes;
    for (; value >= 0x80; value >>= 7) {
        // The cast keeps the low byte with its top bit set, meaning that more follows: 300 gives
        // AC, then 02.
        bytes.push_back(static_cast<uint8_t>(value | 0x80));
    }
    bytes.push_back(static_cast<uint8_t>(value));
    return bytes;
}

TEST(Varints, EveryWidthIsWrittenAndReadAsByteByByte)
{
    // Both sides of every power of two are tried, which covers each point where the varint grows
    // by a byte. The two negative values take the full ten.
    std::vector<int64_t> values{-1, std::numeric_limits<int64_t>::min()};
    for (int bit = 0; bit < 64; ++bit) {
        values.push_back(static_cast<int64_t>((uint64_t{1} << bit) - 1));
        values.push_back(static_cast<int64_t>(uint64_t{1} << bit));
    }
    for (const int64_t value : values) {
        // Zero is a default and is not written, so the expected bytes would not match.
        if (value == 0) {
            continue;
        }
        SCOPED_TRACE(value);
        Bytes unit{0x08};
        std::ranges::copy(VarintBytes(static_cast<uint64_t>(value)), std::back_inserter(unit));
        CityUnitInfo written;
        written.unitID = value;
        EXPECT_EQ(written.ToBytes(), unit);

        // The varint ends its block and its input, is followed by more of its block, then ends its block with more
        // input behind.
        EXPECT_EQ(Decoded<CityUnitInfo>(Encoded(written)).unitID, value);
        written.unitType = 2;
        const auto followed = Decoded<CityUnitInfo>(Encoded(written));
        EXPECT_EQ(followed.unitID, value);
        EXPECT_EQ(followed.unitType, 2);
        // 1A opens a unit of the city, and the five zeros are room for its padded length.
        Bytes city{0x1A, 0, 0, 0, 0, 0};
        PaddedLength::Store(city.data() + 1, unit.size());
        std::ranges::copy(unit, std::back_inserter(city));
        // Ten more bytes follow the unit, so a read past its end would meet further input instead
        // of failing by itself.
        for (int i = 0; i < 5; ++i) {
            std::ranges::copy(Bytes{0x08, 0x04}, std::back_inserter(city));
        }
        const auto read = Decoded<OnlineCitySceneNtf>(fmt::format("{:02X}", fmt::join(city, " ")));
        EXPECT_EQ(read.units.at(0)->unitID, value);
        EXPECT_EQ(read.scheduleState, 4);
    }
}

TEST(Encode, ABufferThatGrowsWithinANestedMessageKeepsItsLengthsRight)
{
    LoginReq request;
    request.serverID = 5;
    request.cInfo = New<ClientInfo>();
    request.cInfo->platform = std::string(5000, 'p');
    request.cInfo->deviceName = "d";
    CodedOutputStream output;
    // The message starts 240 bytes into the stream. Its nested length stands before a text of 5000
    // bytes and must be right wherever the buffer lies by then.
    for (int i = 0; i < 60; ++i) {
        output.WriteFixed(uint32_t{0});
    }
    request.Encode(output);

    const ByteSpan body = output.Written().subspan(240);
    EXPECT_EQ(Bytes(body.begin(), body.end()), request.ToBytes());
    LoginReq read;
    read.Decode(body);
    EXPECT_EQ(read.cInfo->platform, request.cInfo->platform);
    EXPECT_EQ(read.cInfo->deviceName, "d");
}

TEST(Encode, AStreamAppendsUntilItIsCleared)
{
    Coord coord;
    coord.Z = 2;
    CodedOutputStream output;
    coord.Encode(output);
    output.Clear();
    output.WriteFixed(uint32_t{0x01020304});
    coord.Encode(output);
    // The first Coord is gone after Clear. The fixed value has its lowest byte first, and X, being
    // zero, is not written.
    EXPECT_THAT(output.Written(), ElementsAre(4, 3, 2, 1, 0x10, 2));
}

TEST(Maps, KeepTheirOrderAndThePairOfTwoDefaults)
{
    MessagePushState state;
    state.funcSwitch = {{7, false}, {0, false}, {3, true}};
    // The pair of 0 and false is an entry of length zero. It must still be written, or the key 0
    // would be lost.
    EXPECT_EQ(Encoded(state), "12 82 80 80 80 00 08 07 12 80 80 80 80 00 12 84 80 80 80 00 08 03 10 01");
    EXPECT_THAT(Decoded<MessagePushState>(Encoded(state)).funcSwitch.Keys(), ElementsAre(7, 0, 3));
}

TEST(Maps, AMissingMessageValueStaysNull)
{
    BroadcastMapsNtf broadcast;
    broadcast.content["k"] = nullptr;
    EXPECT_EQ(Encoded(broadcast), "0A 83 80 80 80 00 0A 01 6B");
    EXPECT_FALSE(Decoded<BroadcastMapsNtf>(Encoded(broadcast)).content.at("k"));
}

TEST(Maps, ARepeatedKeyFailsTheDecode)
{
    EXPECT_THROW(Decoded<MessagePushState>("12 02 08 07  12 04 08 07 10 01"), DecodeError);
    // An entry without a key has the key 0, so two empty entries repeat it.
    EXPECT_THROW(Decoded<MessagePushState>("12 00  12 00"), DecodeError);
}

TEST(Decode, ASecondOccurrenceReplacesAndNeverMerges)
{
    // Field 6 comes first with X = 3, then with Z = 4. The second message replaces the first, so X
    // is 0 again.
    const auto unit = Decoded<CityUnitInfo>("08 01 32 02 08 03  08 02 32 02 10 04");
    EXPECT_EQ(unit.unitID, 2);
    EXPECT_EQ(unit.pos->X, 0);
    EXPECT_EQ(unit.pos->Z, 4);
}

TEST(Decode, TakesFieldsInAnyOrder)
{
    const auto unit = Decoded<CityUnitInfo>("38 03  32 02 10 04  08 05  32 02 08 06  10 07  38 02");
    EXPECT_EQ(unit.unitID, 5);
    EXPECT_EQ(unit.unitType, 7);
    EXPECT_EQ(unit.dir, 2);
    EXPECT_EQ(unit.pos->X, 6);
    EXPECT_EQ(unit.pos->Z, 0);

    // A small message in its order, whose own fields do not come in theirs, with an unknown one and one twice.
    const auto other = Decoded<CityUnitInfo>("08 01  32 08 10 04 08 06 18 01 10 05  38 02");
    EXPECT_EQ(other.pos->X, 6);
    EXPECT_EQ(other.pos->Z, 5);
    EXPECT_EQ(other.dir, 2);
}

// Another writer may send a tag in more bytes than it needs; fields from 16 on have tags of two bytes.
TEST(Decode, TakesTagsOfTwoBytesAndTagsInALongerForm)
{
    // 88 00 is the tag 08 spread over two bytes, and B2 80 00 is 32 spread over three.
    const auto unit = Decoded<CityUnitInfo>("88 00 05  10 07  B2 80 00 02 08 06  B8 00 02");
    EXPECT_EQ(unit.unitID, 5);
    EXPECT_EQ(unit.unitType, 7);
    EXPECT_EQ(unit.pos->X, 6);
    EXPECT_EQ(unit.dir, 2);

    const auto request =
        Decoded<QEL::ClientHttpRequest>("08 01  80 01 10  88 81 00 11  98 01 13  A2 06 06 0A 01 61 12 01 62  A0 01 14");
    EXPECT_EQ(request.TestFlag, 1);
    EXPECT_EQ(request.TimeNameLookup, 16);
    EXPECT_EQ(request.TimeConnect, 17);
    EXPECT_EQ(request.TimeStartTransfer, 19);
    EXPECT_EQ(request.TimeTotal, 20);
    EXPECT_EQ(request.JsonAttrs.at("a"), "b");
}

TEST(Decode, PackedBlocksAddUpAndUnpackedElementsAreSkipped)
{
    // The packed blocks contribute 5, nothing and 300. The 08 06 between them is a single unpacked
    // element and is dropped.
    EXPECT_THAT(Decoded<RemoveCityUnitsNtf>("0A 01 05  08 06  0A 00  0A 02 AC 02").unitIDs, ElementsAre(5, 300));
}

TEST(Decode, SkipsUnknownFieldsOfEveryWireType)
{
    // 0A is field 1 with the wrong wire type, so it is skipped like an unknown field and X stays
    // 1. So is the group from 1B to 1C, whose own 08 09 must not be taken for X and which holds
    // another group.
    const auto coord = Decoded<Coord>("08 01  18 AC 02  19 1 2 3 4 5 6 7 8  0A 02 08 09  1D 1 2 3 4"
                                      "  1B 08 09 23 24 1C  10 02");
    EXPECT_EQ(coord.X, 1);
    EXPECT_EQ(coord.Z, 2);
}

TEST(Decode, KeepsAnEnumerationValueThatHasNoName)
{
    EXPECT_EQ(Encoded(Decoded<KickoutNtf>("08 04")), "08 04");
}

TEST(Decode, MendsTextThatIsNoUtf8)
{
    EXPECT_EQ(Decoded<GMAck>("0A 03 61 FF 62").strRet, "a\uFFFDb");
}

TEST(Decode, ResetsAllButClientOnlyFieldsAndLeavesOldNestedMessagesAlone)
{
    CityUnitInfo unit;
    unit.IsClientUnit = true;
    EXPECT_THAT(unit.ToBytes(), IsEmpty());

    unit.dir = 3;
    unit.property = New<CityPropertyUnion>();
    // kept shares the old position. Decoding puts a new message into pos instead of writing into
    // the old one, so kept still has X = 9. The property is absent from the input and becomes
    // null, hence the NullReference.
    const Ptr<Coord> kept = unit.pos = New<Coord>();
    kept->X = 9;
    unit.Decode(FromHex("32 02 08 01"));
    EXPECT_TRUE(unit.IsClientUnit);
    EXPECT_EQ(unit.dir, 0);
    EXPECT_THROW(unit.property->building = nullptr, NullReference);
    EXPECT_EQ(unit.pos->X, 1);
    EXPECT_EQ(kept->X, 9);
}

TEST(Decode, MalformedInputFailsAndKeepsWhatCameBefore)
{
    // Some lengths are wrong only in context. 80 80 80 80 10 is 2 to the power of 32, which cut to
    // 32 bits would pass as 0. In 22 02 0A 02 08 01 the inner two bytes exist, but outside the
    // enclosing block of two.
    const std::pair<const char*, const char*> faults[] = {
        {"zero tag", "00"},
        {"cut tag", "80"},
        {"zero tag in a longer form", "80 00"},
        {"no value", "10"},
        {"cut varint", "10 80"},
        {"varint of eleven bytes", "10 80 80 80 80 80 80 80 80 80 80 00"},
        {"cut fixed value", "49 01 02 03"},
        {"length beyond the input", "32 03 08 01"},
        {"negative length", "32 FF FF FF FF FF FF FF FF FF 01"},
        {"length that wraps at 32 bits", "32 80 80 80 80 10"},
        {"length beyond the enclosing one", "22 02 0A 02 08 01"},
        {"value across the end of its message", "32 01 08 01"},
        {"varint across the end of its message", "32 02 08 80 01"},
        {"varint across the end of its message, more input behind", "32 02 08 80 01 08 01 08 01 08 01 08 01"},
        {"end of a group without start", "4C"},
        {"group without end", "4B 08 01"},
        {"end of another group", "4B 54"},
        {"unknown wire type", "4E 00"},
    };
    for (const auto& [fault, hex] : faults) {
        CityUnitInfo unit;
        // A whole field, 08 07, comes before each fault, and its value must survive the exception.
        EXPECT_THROW(unit.Decode(FromHex(std::string("08 07 ") + hex)), DecodeError) << fault;
        EXPECT_EQ(unit.unitID, 7) << fault;
    }
}

TEST(Decode, LimitsDepthAndSize)
{
    const auto nestedGroups = [](size_t depth) {
        Bytes bytes(depth, 0x1B);
        // The first half opens the groups and resize fills the second half with their ends: depth
        // 2 gives 1B 1B 1C 1C.
        bytes.resize(2 * depth, 0x1C);
        return bytes;
    };
    Coord coord;
    EXPECT_NO_THROW(coord.Decode(nestedGroups(64)));
    EXPECT_THROW(coord.Decode(nestedGroups(65)), DecodeError);

    // One byte more than 64 MiB is refused by the constructor, before anything is read. Dropping
    // one byte gives exactly the limit, which is accepted.
    const Bytes huge((64 << 20) + 1);
    EXPECT_THROW(CodedInputStream{huge}, DecodeError);
    EXPECT_NO_THROW(CodedInputStream{ByteSpan(huge).subspan(1)});
}

} // namespace
} // namespace cspb
