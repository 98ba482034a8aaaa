#include "game/hud/locator/ExploreLocatorTrigger.h"

#include "core/events/EventMgr.h"
#include "core/scene/GameSceneMgr.h"
#include "engine/scene/Node.h"
#include "game/exploration/ExplorationEvents.h"

#include <algorithm>

namespace Q7::ScriptGame {

void ExploreLocatorTrigger::Init()
{
    m_Dirty = true;
    EventMgr::I().RegisterEvent<Exploration::TEventExplorationUnitShown>(this, [this] { m_Dirty = true; });
    EventMgr::I().RegisterEvent<Exploration::TEventExplorationUnitDelete>(this, [this] { m_Dirty = true; });
}

void ExploreLocatorTrigger::DeInit()
{
    EventMgr::I().UnregisterEvent(this);
}

bool ExploreLocatorTrigger::NeedRefresh()
{
    const GameSceneMgr& scenes = GameSceneMgr::I();
    return !scenes.IsLoading() && scenes.AdditiveScene() == "Q7_ExploreMap";
}

ILocatorTrigger::CheckFunc ExploreLocatorTrigger::GetCheckFunc(int /*type*/, int /*unitType*/)
{
    return [](std::int64_t) { return true; };
}

void ExploreLocatorTrigger::Refresh(int type)
{
    if (!m_Proxy) {
        m_Proxy = Node::Create("ExploreLocatorProxy");
    }
    LocatorTriggerMgr& manager = LocatorTriggerMgr::I();
    manager.EndTypeLocator(type);
    std::optional<std::vector<ExploreLocatorUnit>> units = Units ? Units() : std::nullopt;
    if (!units) {
        return;
    }
    // The one proxy cannot stand at two points: tried in list order, each candidate was measured against the proxy,
    // that is against itself, and the arrow went to the last one off the screen however far it lay. So they are
    // tried nearest first, and the first off the screen keeps the arrow.
    std::erase_if(*units, [](const ExploreLocatorUnit& unit) { return !unit.IsShowBubble; });
    std::ranges::stable_sort(
        *units, {}, [](const ExploreLocatorUnit& unit) { return (unit.Pos - MainBuildingPos).SqrMagnitude(); });
    for (const ExploreLocatorUnit& unit : *units) {
        const Vector3 before = m_Proxy->Position();
        m_Proxy->SetPosition(unit.Pos);
        if (manager.Trigger(*this, unit.Id, m_Proxy, kCursorCfgId, MainBuildingPos)) {
            break;
        }
        m_Proxy->SetPosition(before);
    }
    m_Dirty = false;
}

} // namespace Q7::ScriptGame
