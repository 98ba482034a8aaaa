#pragma once

#include "base/math/Vector2.h"
#include "base/random/Random.h"
#include "core/collections/CollectionHelpers.h"
#include "game/Fwd.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace Q7::ScriptGame {

/// The game's random draws, from the one random source, which any thread may use and tests can pin.
class LRandom
{
public:
    /// In [a, b); `a` when they are equal.
    static int GetRandom(int a, int b) { return a == b ? a : Random::Range(a, b); }
    /// Between the two, in either order.
    static float GetRandom(float a, float b);
    /// In [0, 1).
    static float GetRandom() { return static_cast<float>(Random::NextDouble()); }
    static std::int64_t GetRandomL();
    static int GetRandomI();
    /// True with the probability `prop`.
    static bool RandomProp(float prop) { return GetRandom() < prop; }
    /// A direction of length 1, or zero in the rare case of a draw at the centre.
    static Vector2 GetInsideUnitCircle();

    template <class T>
    static std::optional<T> GetRandomOne(const std::vector<T>& list)
    {
        if (list.empty()) {
            return std::nullopt;
        }
        return list[static_cast<size_t>(GetRandomI()) % list.size()];
    }

    /// Shuffles the first `subCount` positions (all when negative) with elements from anywhere after them.
    template <class T>
    static void Shuffle(std::vector<T>& list, int subCount = -1)
    {
        const int count = static_cast<int>(list.size());
        const int steps = subCount < 0 ? count : std::min(subCount, count);
        for (int i = 0; i < steps; ++i) {
            QEL::Common::Swap(list, i, GetRandom(i, count));
        }
    }

    /// Reorders the list by the same swaps, handing the element that each step drew, with its new index, to `loop`
    /// until it answers false.
    template <class T>
    static void RandomForeach(std::vector<T>& list, const std::function<bool(T&, int)>& loop)
    {
        const int count = static_cast<int>(list.size());
        for (int i = 0; i < count; ++i) {
            QEL::Common::Swap(list, i, GetRandom(i, count));
            if (!loop(list[i], i)) {
                return;
            }
        }
    }
};

} // namespace Q7::ScriptGame
