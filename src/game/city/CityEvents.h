#pragma once

#include <cstdint>

namespace Q7::ScriptGame::City::Event {

/// A logic entity changed its state or its footprint; the sender is the entity.
struct TEventCityEntityUpdate
{
    int64_t Id = 0;
};

/// The block grid changed; the path data is made again.
struct TEventCityBlockChanged
{
    bool IsAll = false;
};

} // namespace Q7::ScriptGame::City::Event
