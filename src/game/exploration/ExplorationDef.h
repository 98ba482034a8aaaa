#pragma once

#include "base/math/Vector3.h"
#include "base/object/Ptr.h"
#include "game/Fwd.h"

#include <cstdint>
#include <string>
#include <vector>

namespace cspb {
class Coord;
}

namespace Q7::ScriptGame::Exploration {

/// What every part of exploration shares: its constants, the map's coordinates, the limits and speed of the boat
/// teams, their state texts and icons, and the crew queries. Main thread only.
class ExplorationDef
{
public:
    /// The explore hut's bubble, a row of `BuildingBubble`, whatever the teams do.
    static constexpr int32_t ExplorationBubble_Storing_Id = 11310012;
    static constexpr int32_t ExplorationBubble_Station_Id = 11310012;
    static constexpr int32_t ExplorationBubble_Free_Id = 11310012;
    static constexpr const char* ExplorationTeamGoRoot = "TeamRoot";
    /// The fog ring that the next entry of the map opens.
    static constexpr const char* OpenFogLevel = "open_fog_level";
    /// The UTC time at which the player silenced the dispatch hint for that day, or empty.
    static constexpr const char* HintWorkerDispatch = "hint_worker_dispatch";
    static constexpr int TeamWorkerMaxNum = 3;

    /// Where the city stands on the sea.
    static Vector3 ExplorationMap_Center();
    /// The point of a server coordinate; the map centre for none, or for a negative axis.
    static Vector3 ConvertCood(const Ptr<cspb::Coord>& coord);
    static bool IsInCity(Vector3 position);
    static bool IsInCity(const Ptr<cspb::Coord>& coord);

    /// The distance from its start at which a team's next voyage leaves, kept between runs.
    static void SetExplorationTeamStartRadius(int teamIndex, float radius);
    static float GetExplorationTeamStartRadius(int teamIndex, bool& isExistTeam);

    static int MaxTeamNum();
    /// Map units per second, with the buffs that speed the boats.
    static double TeamMoveSpeed();
    /// The boat model of a team.
    static int32_t TeamIcon(int teamId);
    /// The icon of a team in windows: the same for all.
    static int32_t GetTeamIcon(int teamId);
    /// The localised text of a state, coloured where it asks for attention; empty for a state without one.
    static std::string GetExplorationTeamStateLangkey(int state, int teamId);
    static bool IsHasWorkerSick(int teamId);
    /// The free workers, the plainest first, and among equals those of the most wanted occupation.
    static std::vector<int64_t> GetIdleSortWorkers();
    /// The dispatch hint is due unless it was silenced today (UTC).
    static bool IsTodayNeedHint();
};

} // namespace Q7::ScriptGame::Exploration
