#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace base {

/// Finds, eight bytes at a time, where a run of text that needs no care ends: the first byte below 0x20, from 0x80
/// on, or one of a few given characters. Scanners of text that is mostly plain skip such runs whole.
///
///     const uint64_t word = LoadWord(text + at);
///     const size_t plain = FirstMark(MarkStops<'&', '<'>(word)); // 8 when all eight bytes are plain
namespace bytemarks {

constexpr uint64_t kOnes = 0x0101010101010101;
constexpr uint64_t kHighs = 0x8080808080808080;

} // namespace bytemarks

inline uint64_t LoadWord(const char* bytes)
{
    uint64_t word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

/// Marks with its high bit each byte of `word` that is `c`. Only marks above a true one can be false.
inline uint64_t MarkByte(uint64_t word, char c)
{
    const uint64_t x = word ^ (bytemarks::kOnes * static_cast<unsigned char>(c));
    return (x - bytemarks::kOnes) & ~x & bytemarks::kHighs;
}

/// Marks with its high bit each byte of `word` that is below 0x20 or from 0x80 on, or one of `Stops`. Only marks
/// above a true one can be false, so the lowest mark is the first such byte.
template <char... Stops>
uint64_t MarkStops(uint64_t word)
{
    return (((word - 0x20 * bytemarks::kOnes) | word) & bytemarks::kHighs) | (MarkByte(word, Stops) | ... | 0);
}

/// The index of the first marked byte of a word in memory order; 8 when none is.
inline size_t FirstMark(uint64_t marks)
{
    static_assert(std::endian::native == std::endian::little, "the marks are read from the lowest byte up");
    return marks == 0 ? 8 : static_cast<size_t>(std::countr_zero(marks)) / 8;
}

} // namespace base
