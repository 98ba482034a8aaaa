#pragma once

#include <cstdint>
#include <iterator>
#include <optional>
#include <utility>

namespace base {

/// The one source of random numbers for game rules; see RandomGenerator for the ranges. For any thread.
class Random
{
public:
    /// Restarts the sequence, unless a test has pinned it.
    static void Seed(uint64_t seed);
    /// For tests: restarts the sequence and makes Seed() do nothing, until it is called without a seed.
    static void Pin(std::optional<uint64_t> seed);

    static uint64_t NextBits();
    /// Excludes `max`.
    static int Range(int min, int max);
    /// Includes `max`.
    static float Range(float min, float max);
    /// In [0, 1].
    static float Value();
    /// In [0, 1).
    static double NextDouble();

    /// One element of a vector or array. Throws std::out_of_range if there is none.
    template <class List>
    static auto Pick(const List& list)
    {
        return list.at(static_cast<size_t>(Range(0, static_cast<int>(std::size(list)))));
    }

    template <class List>
    static void Shuffle(List& list)
    {
        for (size_t count = std::size(list); count > 1; --count) {
            std::swap(list[count - 1], list[static_cast<size_t>(Range(0, static_cast<int>(count)))]);
        }
    }
};

} // namespace base
