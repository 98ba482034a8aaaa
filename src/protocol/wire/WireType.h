#pragma once

#include <cstdint>

namespace cspb {

/// How the value behind a tag is framed.
enum class WireType : uint8_t
{
    Varint = 0,
    Fixed64 = 1,
    LengthDelimited = 2,
    StartGroup = 3,
    EndGroup = 4,
    Fixed32 = 5,
};

constexpr uint32_t MakeTag(uint32_t fieldNumber, WireType type)
{
    return fieldNumber << 3 | static_cast<uint32_t>(type);
}

constexpr uint32_t FieldNumberOf(uint32_t tag)
{
    return tag >> 3;
}

constexpr WireType WireTypeOf(uint32_t tag)
{
    return static_cast<WireType>(tag & 7);
}

} // namespace cspb
