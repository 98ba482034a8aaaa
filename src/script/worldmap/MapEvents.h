#pragma once

#include "script/Fwd.h"

#include <cstdint>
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
