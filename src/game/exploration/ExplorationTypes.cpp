/*
 * Ties the exploration code to the registries that know its types by name, and gives the explore
 * locator a callback that reads the map's points.
 */
#include "game/exploration/ExplorationTypes.h"

#include "game/exploration/ExplorateTeamCont.h"
#include "game/exploration/ExplorationConfig.h"
#include "game/exploration/ExplorationMapMgr.h"
#include "game/exploration/ExplorationMapUnit.h"
#include "game/exploration/PathLineDrawer.h"
#include "game/exploration/UIExplorationHud.h"
#include "game/exploration/UIExplorationTeam.h"
#include "game/exploration/UIExplorationTech.h"
#include "game/exploration/UILoopExploration.h"
#include "game/exploration/UIOnceExploration.h"
#include "game/hud/locator/ExploreLocatorTrigger.h"
#include "ui/window/WndRegistry.h"

namespace Q7::ScriptGame {

void RegisterExplorationTypes()
{
    Exploration::ExplorationConfig::RegisterType();
    Exploration::PathLineDrawer::RegisterType();
    WndRegistry::Register<Exploration::UIExplorationHud, Exploration::ExplorationOneTeamContainerView>();
    WndRegistry::Register<Exploration::UIOnceExploration, Exploration::UIExplorationTech,
                          Exploration::UIExplorationTeam>();
    WndRegistry::Register<Exploration::UILoopExploration, Exploration::LoopExplorationDepthItemView>();
    // The callback looks the points up at each call and captures nothing, so it can be set before
    // there is a map and holds no pointer to an old one.
    ExploreLocatorTrigger::Units = []() -> std::optional<std::vector<ExploreLocatorUnit>> {
        const auto* points = Exploration::ExplorationMapMgr::I().GetExplorationMapUnits();
        // A missing point table gives nullopt, which is not the same answer as an empty list,
        // given for a table without points.
        if (!points) {
            return std::nullopt;
        }
        std::vector<ExploreLocatorUnit> units;
        for (const auto& [id, point] : *points) {
            units.push_back({.Id = id, .Pos = point->UnitPos(), .IsShowBubble = point->IsShowBubble()});
        }
        return units;
    };
}

} // namespace Q7::ScriptGame
