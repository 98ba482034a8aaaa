/*
 * Pins the byte layout of the reader and writer and the strictness of the text encodings. Values
 * are compared with literal bytes as well as read back, because a round trip alone would miss a
 * mistake made the same way on both sides.
 */
#include "base/bytes/ByteReader.h"
#include "base/bytes/ByteWriter.h"
#include "base/bytes/Encoding.h"

#include <gmock/gmock.h>

namespace base {
namespace {

TEST(Bytes, ReaderReadsWhatTheWriterLaidOut)
{
    ByteWriter writer;
    writer.WriteInt32(0);
    writer.WriteBigEndian<uint16_t>(0x0102);
    writer.WriteVarUInt(300);
    writer.WriteString("水");
    writer.WriteFloat(1);
    // Fills in the placeholder written first without moving the end; -2 becomes feffffff, low byte
    // first.
    writer.WriteAt(0, int32_t{-2});
    // The number 300 takes two bytes, seven bits each from the low end: 0x2C with the continuation
    // bit gives ac, then 02. The text is preceded by its length of 3 bytes.
    EXPECT_EQ(ToHex(writer.Data()), "feffffff0102ac0203e6b0b40000803f");

    ByteReader reader(writer.Data());
    EXPECT_EQ(reader.ReadInt32(), -2);
    EXPECT_EQ(reader.ReadBigEndian<uint16_t>(), 0x0102);
    EXPECT_EQ(reader.ReadVarUInt(), 300U);
    EXPECT_EQ(reader.ReadString(), "水");
    EXPECT_EQ(reader.ReadFloat(), 1);
    EXPECT_THROW(reader.ReadByte(), EndOfData);
}

TEST(Bytes, HostileLengthsThrowBeforeAllocating)
{
    const Bytes ones(12, 0xFF);
    EXPECT_THROW(ByteReader(ones).ReadCount(), EndOfData);
    // This count times eight bytes no longer fits into size_t.
    EXPECT_THROW(ByteReader(ones).ReadArray<int64_t>(SIZE_MAX / 4), EndOfData);
    // With every byte at 0xFF the length prefix never ends, so it is malformed rather than cut
    // short.
    EXPECT_THROW(ByteReader(ones).ReadString(), FormatError);
    EXPECT_THROW(ByteReader(ones).Seek(13), EndOfData);
}

TEST(Encoding, Base64IsStrict)
{
    for (const auto& [plain, encoded] : {std::pair("", ""), {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}}) {
        EXPECT_EQ(ToBase64(AsBytes(plain)), encoded);
        EXPECT_EQ(ToText(FromBase64(encoded)), plain);
    }
    EXPECT_EQ(TryFromBase64("Zm\r\n9v"), ToBytes("foo"));
    // In turn: missing padding, a lone digit that holds just six bits, data after padding, and a
    // character outside the alphabet.
    for (const char* text : {"Zg", "Z===", "Zg=a", "Zm9*"}) {
        EXPECT_EQ(TryFromBase64(text), std::nullopt) << text;
    }
    EXPECT_EQ(ToBase64Url(Bytes{0xFB, 0xFF}), "-_8");
    EXPECT_EQ(TryFromBase64Url("-_8"), (Bytes{0xFB, 0xFF}));
}

TEST(Encoding, UrlsAndHex)
{
    EXPECT_EQ(UrlEncode("a b&水~"), "a%20b%26%E6%B0%B4~");
    // Broken escapes such as %zz and a cut %4 pass through unchanged.
    EXPECT_EQ(FormDecode("a+%2b%e6%b0%b4%zz%4"), "a +水%zz%4");
    EXPECT_EQ(TryFromHex("0aFF"), (Bytes{10, 255}));
    EXPECT_EQ(TryFromHex("abc"), std::nullopt);
}

} // namespace
} // namespace base
