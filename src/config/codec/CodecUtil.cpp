/*
 * Turns single config values into bytes and back. Ints, longs and the lengths ahead of bytes and
 * strings share one variable-length zigzag form, which CompactInt writes and UncompactInt reads;
 * the Decode functions for plain numbers take theirs straight from the reader. Each read moves the
 * reader on, so values must be read in the order they were written.
 */
#include "config/codec/CodecUtil.h"

#include "base/bytes/ByteReader.h"
#include "base/bytes/ByteWriter.h"
#include "base/text/Format.h"
#include "base/text/Utf.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Cfg::CodecUtil {
namespace {

ByteSpan ReadSized(ByteReader& reader)
{
    const int32_t length = UncompactInt(reader);
    // Must come before the conversion to size_t below, which would turn -1 into a huge length.
    if (length < 0) {
        throw FormatError(Format("negative length {0}", length));
    }
    return reader.ReadSpan(std::min<size_t>(length, reader.Remaining()));
}

} // namespace

int64_t UncompactVarint(ByteReader& reader)
{
    uint64_t bits = 0;
    // Seven bits a byte, lowest first: 0xAC 0x02 gives 44 + (2 << 7) = 300. After 63 the shift
    // wraps to 6, since shifting by 64 or more is undefined.
    for (unsigned shift = 0;; shift = (shift + 7) % 64) {
        const uint8_t group = reader.ReadByte();
        bits |= uint64_t{group & 0x7fu} << shift;
        if (group < 0x80) {
            return static_cast<int64_t>(bits);
        }
    }
}

int32_t UncompactInt(ByteReader& reader)
{
    const auto zigzag = static_cast<uint32_t>(UncompactVarint(reader));
    // Odd numbers stand for negatives: 3 gives 1 ^ -1 = -2, and 4 gives 2.
    return static_cast<int32_t>((zigzag >> 1) ^ -(zigzag & 1));
}

int64_t UncompactLong(ByteReader& reader)
{
    return UncompactInt(reader);
}

Bytes DecodeBytes(ByteReader& reader)
{
    const ByteSpan bytes = ReadSized(reader);
    return {bytes.begin(), bytes.end()};
}

std::string DecodeString(ByteReader& reader)
{
    return ReplaceInvalidUtf8(AsText(ReadSized(reader)));
}

bool DecodeBool(ByteReader& reader)
{
    return reader.ReadBool();
}

uint8_t DecodeByte(ByteReader& reader)
{
    return reader.ReadByte();
}

int16_t DecodeShort(ByteReader& reader)
{
    return reader.ReadInt16();
}

int32_t DecodeInt(ByteReader& reader)
{
    return reader.ReadInt32();
}

float DecodeFloat(ByteReader& reader)
{
    return reader.ReadFloat();
}

double DecodeDouble(ByteReader& reader)
{
    return reader.ReadDouble();
}

void CompactInt(ByteWriter& writer, int64_t value)
{
    if (!std::in_range<int32_t>(value)) {
        throw std::out_of_range(Format("{0} does not fit the 32 bits that a config file holds", value));
    }
    // The check above keeps this cast lossless: -2 becomes -4 ^ -1 = 3.
    writer.WriteVarUInt(static_cast<uint32_t>((value << 1) ^ (value >> 63)));
}

void EncodeString(ByteWriter& writer, std::string_view text)
{
    // The length counts bytes, not characters.
    CompactInt(writer, std::ssize(text));
    writer.WriteText(text);
}

} // namespace Cfg::CodecUtil
