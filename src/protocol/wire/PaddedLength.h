#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace cspb {

/// The length of a block as this protocol writes it: a varint that always takes five bytes, so that it can be filled
/// in after the block. Every nested message has one, so the first four bytes are handled as one little-endian word.
struct PaddedLength
{
    static constexpr size_t kSize = 5;
    static constexpr uint64_t kMax = (uint64_t{1} << 35) - 1;

    static void Store(uint8_t* place, uint64_t length)
    {
        const auto word = static_cast<uint32_t>(kContinued | (length & 0x7F) | (length << 1 & 0x7F00) |
                                                (length << 2 & 0x7F0000) | (length << 3 & 0x7F000000));
        std::memcpy(place, &word, sizeof word);
        place[4] = static_cast<uint8_t>(length >> 28);
    }

    /// The same for a length below 128, which only the first byte holds.
    static void StoreShort(uint8_t* place, uint64_t length)
    {
        const auto word = static_cast<uint32_t>(kContinued | length);
        std::memcpy(place, &word, sizeof word);
        place[4] = 0;
    }

    /// False for any other form of varint, and for lengths that no accepted input can have.
    /// A length below 128, which every small message has, is taken from the first byte alone.
    static bool TryLoad(const uint8_t* place, uint64_t& length)
    {
        uint32_t word = 0;
        std::memcpy(&word, place, sizeof word);
        if ((word | 0x7F) == (kContinued | 0x7F)) [[likely]] {
            length = word & 0x7F;
            return place[4] == 0;
        }
        length = (word & 0x7F) | (word >> 1 & 0x3F80) | (word >> 2 & 0x1FC000) | (word >> 3 & 0xFE00000);
        return (word & kContinued) == kContinued && place[4] == 0;
    }

private:
    static constexpr uint32_t kContinued = 0x80808080;
};

} // namespace cspb
