#pragma once

#include "base/math/Color.h"
#include "core/Fwd.h"

#include <array>
#include <bit>
#include <concepts>
#include <cstdint>

namespace QEL::Common {

/// The four bytes, most significant first.
constexpr std::array<uint8_t, 4> UInt4Bit(uint32_t value)
{
    return {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8), uint8_t(value)};
}

constexpr uint32_t Bit4UInt(uint8_t first, uint8_t second, uint8_t third, uint8_t fourth)
{
    return uint32_t{first} << 24 | uint32_t{second} << 16 | uint32_t{third} << 8 | fourth;
}

/// `left` in the high half, `right` in the low.
constexpr int64_t MakeLong(int32_t left, int32_t right)
{
    return int64_t{left} << 32 | static_cast<uint32_t>(right);
}

template <std::unsigned_integral T>
constexpr T RotateLeft(T value, int offset)
{
    return std::rotl(value, offset);
}

template <std::unsigned_integral T>
constexpr T RotateRight(T value, int offset)
{
    return std::rotr(value, offset);
}

/// The colour 0xRRGGBBAA.
constexpr Color ConverHex2RGBA(uint32_t hex)
{
    const std::array<uint8_t, 4> channel = UInt4Bit(hex);
    return {channel[0] / 255.0f, channel[1] / 255.0f, channel[2] / 255.0f, channel[3] / 255.0f};
}

} // namespace QEL::Common
