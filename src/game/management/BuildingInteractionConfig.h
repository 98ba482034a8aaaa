#pragma once

#include "base/containers/OrderedMap.h"
#include "base/math/Vector2Int.h"
#include "base/math/Vector3.h"
#include "engine/assets/Asset.h"
#include "game/Fwd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Q7::ScriptGame {

/// One way for a worker to go into a building and what it does there. Points are relative to the building.
struct InteractionInfo
{
    /// Walked in this order to go in, and the other way to come out.
    std::vector<Vector3> RelativePoints;
    Vector3 LookAtPos;
    /// The act that is played while `WorkerActionState` is none (0).
    std::string ActName;
    /// The worker's action state that is run in place of the act.
    std::int32_t WorkerActionState = 0;
};

/// Where workers stand and look at one building, by its level's display key or by its kind.
struct BuildingInteractionInfo
{
    /// Serves the kind when no record has the level's display key.
    std::int32_t BuildTypeId = 0;
    std::int32_t DisplayKey = 0;
    /// The door's cell, relative to the building's footprint.
    Vector2Int DoorRelativeLogicPos;
    InteractionInfo Info1;
    InteractionInfo Info2;
    /// Only the heights of these are read: where the name and the bubble sit.
    Vector3 NamePoint;
    Vector3 BubblePoint;
    std::vector<Vector3> FreePointList;
};

/// The designer's records of how workers meet the buildings, reached as
/// `SingletonConfig<BuildingInteractionConfig>::I()`. Main thread only.
class BuildingInteractionConfig final : public Asset
{
public:
    static void RegisterType();

    /// The record of the level row's display key, else that of its kind; none without either.
    const BuildingInteractionInfo* GetByBuildingLevelCfgId(std::int32_t id);
    /// A later record with the same key wins.
    const BuildingInteractionInfo* GetByDisplayKey(std::int32_t key);
    /// The first record of the kind.
    const BuildingInteractionInfo* GetByBuildingTypeId(std::int32_t type) const;

    std::vector<BuildingInteractionInfo> InfoList;

private:
    const BuildingInteractionInfo* FindByBuildingLevelCfgId(std::int32_t id);

    /// Built on first use, and kept.
    OrderedMap<std::int32_t, std::size_t> m_DisplayKey2Infos;
    bool m_Indexed = false;
    /// What each level row found, none as `InfoList.size()`: the names shown at every drag of the camera and the
    /// workers at every interaction ask for it, often enough to have the level table dropped and read again each time.
    OrderedMap<std::int32_t, std::size_t> m_LevelCfg2Infos;
};

} // namespace Q7::ScriptGame
