#pragma once

#include "base/bytes/Bytes.h"
#include "config/Fwd.h"

#include <cstdint>
#include <string>
#include <string_view>

/// The encodings of single values in config files; see docs/config.md. Reading past the end throws `EndOfData`.
/// For any thread.
namespace Cfg::CodecUtil {

/// Takes any number of bytes.
int64_t UncompactVarint(ByteReader& reader);
int32_t UncompactInt(ByteReader& reader);
/// The files hold no more than 32 bits of a long.
int64_t UncompactLong(ByteReader& reader);

/// A length that runs past the end gives what is left. A negative one throws `FormatError`.
Bytes DecodeBytes(ByteReader& reader);
std::string DecodeString(ByteReader& reader);

bool DecodeBool(ByteReader& reader);
uint8_t DecodeByte(ByteReader& reader);
int16_t DecodeShort(ByteReader& reader);
/// Four bytes, unlike `UncompactInt`.
int32_t DecodeInt(ByteReader& reader);
float DecodeFloat(ByteReader& reader);
double DecodeDouble(ByteReader& reader);

/// Reads the key of a row.
template <class Key>
Key DecodeId(ByteReader& reader)
{
    if constexpr (std::is_same_v<Key, std::string>) {
        return DecodeString(reader);
    } else {
        static_assert(std::is_same_v<Key, int32_t> || std::is_same_v<Key, int64_t>, "Unknown id type");
        return UncompactInt(reader);
    }
}

/// Writes an int, a long or a count. Throws `std::out_of_range` for a value beyond 32 bits.
void CompactInt(ByteWriter& writer, int64_t value);
void EncodeString(ByteWriter& writer, std::string_view text);

} // namespace Cfg::CodecUtil
