#pragma once

#include "base/object/Ptr.h"

#include <cstdint>

namespace cspb {
class ExplorationTroopInfo;
}

namespace Q7::ScriptGame::Exploration {

/// A team's state notification was applied; the sender is `ExplorationMgr`.
struct TEventExplorationTeamStateChange
{
    int32_t LastTeamState = 0;
    base::Ptr<cspb::ExplorationTroopInfo> CurExplorationTeamInfo;
};

/// At least one team was unlocked.
struct TEventExplorationUnLockNewTeam
{};

/// A team's crew was replaced.
struct TEventExplorationTeamWorkerChange
{
    int32_t TeamIndex = 0;
};

/// An explore point left the map.
struct TEventExplorationUnitDelete
{
    int64_t UnitId = 0;
};

/// An explore point's bubble was shown.
struct TEventExplorationUnitShown
{
    int64_t UnitId = 0;
};

} // namespace Q7::ScriptGame::Exploration
