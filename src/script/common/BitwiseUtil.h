#pragma once

namespace Q7::ScriptCore {

/// Bit sets in 32-bit numbers.
namespace BitwiseUtil {

/// Whether every bit of `bits` is set in `flags`.
constexpr bool BitwiseContains(int flags, int bits)
{
    return (bits & ~flags) == 0;
}
constexpr int BitwiseAdd(int flags, int bits)
{
    return flags | bits;
}
constexpr int BitwiseRemove(int flags, int bits)
{
    return flags & ~bits;
}

} // namespace BitwiseUtil

} // namespace Q7::ScriptCore
