#pragma once

#include "script/Fwd.h"

#include <cstdint>
#include <string>
#include <vector>

// All that the render side of the world map hears of its logic side.
namespace Q7::ScriptCore {

enum class MapLoadAction
{
    ChangeMapImmediatelyAndKeepCurrentMap,
    ChangeMapImmediatelyAndUnloadCurrentMap,
};

struct TEventMapEnter
{
    MapLoadAction LoadAction = MapLoadAction::ChangeMapImmediatelyAndKeepCurrentMap;
};

/// The map that the logic side entered could not be loaded or shown: its file did not read, and no ground of it shows.
struct TEventMapLoadFailed
{
    std::string MapName;
};

struct TEventMapEntityAddOrUpdate
{
    std::vector<std::int64_t> EntityIds;
};

struct TEventMapEntityDelete
{
    std::vector<std::int64_t> EntityIds;
};

struct TEventMapEntityAllDelete
{
    bool DestroyImmediately = false;
};

} // namespace Q7::ScriptCore
