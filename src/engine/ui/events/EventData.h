#pragma once

namespace engine {

/// What a handler is told about an event. Events that a pointer caused carry PointerData.
struct EventData
{
    EventData() = default;
    EventData(const EventData&) = default;
    EventData& operator=(const EventData&) = default;
    virtual ~EventData() = default;
};

} // namespace engine
