#pragma once

#include "game/Fwd.h"

#include <cstdint>
#include <vector>

namespace engine {
class Node;
} // namespace engine

// Raised by the gather manager, which is the sender, unless noted. When a group starts or stops a collect cycle the
// kit's `TEventGatherGroupStateUpdate` is raised.

namespace Q7::ScriptGame::City::Event {

/// A group's root node was made.
struct TEventCityGatherGroupCreate
{
    int64_t GroupId = 0;
    int32_t GroupCfgId = 0;
};

/// A group that had a root node is gone.
struct TEventCityGatherGroupDelete
{
    int64_t GroupId = 0;
    int32_t GroupCfgId = 0;
};

/// A worker joined a group or left it.
struct TEventGatherGroupWorkerChange
{
    int64_t GroupId = 0;
};

/// The server reported what is left of a group.
struct TEventGatherGroupStorageUpdate
{
    int64_t GroupId = 0;
};

/// The gather window shows a group, or no longer; the sender is the window.
struct TEventGatherGroupFocus
{
    bool IsFocus = false;
    int32_t GroupCfgId = 0;
    Ref<engine::Node> Go;
};

} // namespace Q7::ScriptGame::City::Event

namespace Q7::ScriptGame::City::Logic {

/// Gather points were deleted; the list is valid during the call only.
struct TEventGatherInGroupDelete
{
    const std::vector<int64_t>* GatherIds = nullptr;
};

} // namespace Q7::ScriptGame::City::Logic
