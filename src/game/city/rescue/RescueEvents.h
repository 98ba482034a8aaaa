#pragma once

#include <cstdint>

namespace Q7::ScriptGame::City::Event {

/// An interaction unit's state changed; the sender is the interaction manager.
struct TEventCityInteractionStateChange
{
    int64_t UnitId = 0;
};

} // namespace Q7::ScriptGame::City::Event
