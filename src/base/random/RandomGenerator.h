#pragma once

#include <cstdint>

namespace base {

/// A sequence of random numbers that depends on its seed alone. Not for secrets, and for one thread at a time.
class RandomGenerator
{
public:
    explicit RandomGenerator(uint64_t seed) : m_State(seed) {}

    uint64_t NextBits();
    /// From `min` up to but without `max`. Equal bounds give `min`; with `max` below `min` it counts downwards.
    int Range(int min, int max);
    /// From `min` to `max`, both included.
    float Range(float min, float max);
    /// In [0, 1].
    float Value();
    /// In [0, 1).
    double NextDouble();

private:
    uint64_t m_State;
};

} // namespace base
