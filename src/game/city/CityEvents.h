#pragma once

namespace Q7::ScriptGame::City::Event {

/// The block grid changed; the path data is made again.
struct TEventCityBlockChanged
{
    bool IsAll = false;
};

} // namespace Q7::ScriptGame::City::Event
