#pragma once

#include "base/math/Curve.h"
#include "base/math/Vector2.h"
#include "base/math/Vector2Int.h"
#include "engine/assets/Asset.h"
#include "game/Fwd.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame {

/// The places of one line, in order: place 0 first.
struct QueueInfo
{
    std::vector<base::Vector2> Queue;
};

/// The designer's layout of the canteen inside the ration centre, reached as `SingletonConfig<CanteenConfig>::I()`.
/// Cells and points are relative to the ration centre's footprint before it is turned.
///
/// Every meal line is at least as long as the first, and there are at least as many ticket lines as meal lines, each
/// at least as long as the first ticket line.
class CanteenConfig final : public Asset
{
public:
    static void RegisterType();

    /// Where the canteen's bubbles and floating numbers stand.
    base::Vector2Int CanteenPos;
    base::Vector2Int CanteenDoorPos;
    /// A worker that stepped forward in a meal line gives its old place back after a delay in these bounds.
    std::int32_t minDelayMs = 0;
    std::int32_t maxDelayMs = 0;
    /// Maps a draw of 0, 0.01 ... 0.99 to the share of the range between the bounds.
    base::Curve delayWeightCurve;
    /// The cells of the canteen's floor.
    std::vector<base::Vector2Int> MealArea;
    /// One entry per queue: its meal line, place 0 at the counter.
    std::vector<QueueInfo> MealQueue;
    /// One entry per queue: the waiting line behind its meal line, place 0 at the head.
    std::vector<QueueInfo> TicketQueue;
};

} // namespace Q7::ScriptGame
