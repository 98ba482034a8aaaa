#pragma once

namespace HVN {

/// Switches the water running over the lens on or off. The weather raises it, with itself as the sender: off when a
/// weather state starts, and with the rain's own switch when the rain sets in or changes.
struct TEventScreenWater
{
    bool Enable = false;
};

} // namespace HVN
