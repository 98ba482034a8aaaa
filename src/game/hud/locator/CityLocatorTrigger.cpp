/*
 * Picks the city objects that the edge arrow may point at and tracks when the pick must be made
 * again. Event handlers only set m_Dirty; Refresh ends the current arrow, goes through the unit
 * types of the cursor type and offers their candidates to LocatorTriggerMgr. Gather groups come
 * from Sources, other candidates from the city's entities. Init and DeInit pair the event
 * registrations.
 */
#include "game/hud/locator/CityLocatorTrigger.h"

#include "config/tables/city.h"
#include "core/events/EventMgr.h"
#include "core/scene/GameSceneMgr.h"
#include "engine/scene/Node.h"
#include "game/city/entity/CityEntityEvents.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/RCityEntity.h"
#include "game/city/gather/GatherEvents.h"
#include "game/city/rescue/RescueEvents.h"
#include "game/hud/locator/UILocator.h"

namespace Q7::ScriptGame {

void CityLocatorTrigger::Init()
{
    // The table is built once and outlives DeInit, so a later Init only registers the events
    // again.
    if (m_LocatorCheckFunc.empty()) {
        const XCfg::CityUnitType& types = XCfg::CityUnitType::I();
        m_LocatorCheckFunc[types.Gather()] = &CityLocatorTrigger::GatherLocatorCheck;
        for (const int interaction : {types.ShortGather(), types.Treasure(), types.Refugee()}) {
            m_LocatorCheckFunc[interaction] = &CityLocatorTrigger::InteractionLocatorCheck;
        }
    }
    // These four events can add or remove a candidate, so they mark the trigger dirty
    // unconditionally. The two after them first test whether the arrow is concerned.
    EventMgr::I().RegisterEvent<City::Event::TEventRCityEntityLoaded>(this, [this] { m_Dirty = true; });
    EventMgr::I().RegisterEvent<City::Event::TEventRCityEntityDelete>(this, [this] { m_Dirty = true; });
    EventMgr::I().RegisterEvent<City::Event::TEventCityGatherGroupCreate>(this, [this] { m_Dirty = true; });
    EventMgr::I().RegisterEvent<City::Event::TEventCityGatherGroupDelete>(this, [this] { m_Dirty = true; });
    EventMgr::I().RegisterEvent(this, [this](const City::Event::TEventGatherGroupWorkerChange& event) {
        OnGatherGroupWorkerChange(event.GroupId);
    });
    EventMgr::I().RegisterEvent(this, [this](const City::Event::TEventCityInteractionStateChange& event) {
        OnInteractionStateUpdate(event.UnitId);
    });
    // Changes from before the registrations were not heard, so the trigger starts out dirty.
    m_Dirty = true;
}

void CityLocatorTrigger::DeInit()
{
    EventMgr::I().UnregisterEvent(this);
}

// Requires that there is no additive scene, whereas ExploreLocatorTrigger requires a particular
// one, so the two do not ask for a refresh in the same scene state.
bool CityLocatorTrigger::NeedRefresh()
{
    const GameSceneMgr& scenes = GameSceneMgr::I();
    return !scenes.IsLoading() && scenes.CurrentLevelScene() == scenes.CurrentScene() && scenes.AdditiveScene().empty();
}

ILocatorTrigger::CheckFunc CityLocatorTrigger::GetCheckFunc(int /*type*/, int unitType)
{
    const auto found = m_LocatorCheckFunc.find(unitType);
    // A unit type outside the table yields an empty function, which must be tested before it is
    // called.
    return found == m_LocatorCheckFunc.end() ? CheckFunc() : found->second;
}

void CityLocatorTrigger::Refresh(int type)
{
    LocatorTriggerMgr& manager = LocatorTriggerMgr::I();
    const std::vector<int>* unitTypes = manager.TypeCursor2UnitType.Find(type);
    if (!unitTypes) {
        return;
    }
    manager.EndTypeLocator(type);
    // The list order is the priority: a later unit type is offered only when all the earlier ones
    // started no arrow.
    for (const int unitType : *unitTypes) {
        if (RefreshUnitType(unitType, CityHallPos)) {
            break;
        }
    }
    m_Dirty = false;
}

bool CityLocatorTrigger::RefreshUnitType(int unitType, Vector3 basePos)
{
    LocatorTriggerMgr& manager = LocatorTriggerMgr::I();
    int cursorCfgId = 0;
    // This call also fills in cursorCfgId, which Trigger needs below.
    if (!manager.UnitTypeValid(unitType, cursorCfgId)) {
        return false;
    }
    const CityLocatorSources::Candidates candidates =
        unitType == XCfg::CityUnitType::I().Gather()
            ? (Sources.GatherGroups ? Sources.GatherGroups() : CityLocatorSources::Candidates{})
            : EntitiesOfType(unitType);
    bool started = false;
    for (const auto& [id, target] : candidates) {
        // Trigger stands on the left of the || so that it runs for each candidate. The other way
        // round, the first success would skip the rest. Results of false, true, false leave
        // started true.
        started = manager.Trigger(*this, id, target, cursorCfgId, basePos) || started;
    }
    return started;
}

CityLocatorSources::Candidates CityLocatorTrigger::EntitiesOfType(int unitType)
{
    CityLocatorSources::Candidates candidates;
    for (const Ptr<City::RCityEntity>& entity : City::CityEntityMgr::I().AllRCityEntity(unitType)) {
        candidates.emplace_back(entity->ID(), entity->SceneObject());
    }
    return candidates;
}

// While no answer is installed, a group counts as not available.
bool CityLocatorTrigger::GatherLocatorCheck(std::int64_t id)
{
    return Sources.IsGatherGroupFull && !Sources.IsGatherGroupFull(id);
}

bool CityLocatorTrigger::InteractionLocatorCheck(std::int64_t id)
{
    return Sources.IsFreeInteraction && Sources.IsFreeInteraction(id);
}

void CityLocatorTrigger::OnGatherGroupWorkerChange(std::int64_t groupId)
{
    LocatorTriggerMgr& manager = LocatorTriggerMgr::I();
    int cursorCfgId = 0;
    const int gather = XCfg::CityUnitType::I().Gather();
    if (!manager.UnitTypeValid(gather, cursorCfgId)) {
        return;
    }
    const Ptr<XCfg::Cursor> row = manager.CursorRow(cursorCfgId);
    LocatorDesc shown;
    if (!row || !manager.GetLocatorDesc(row->Type, shown)) {
        return;
    }
    // Also true while IsGatherGroupFull is not installed, since the check then fails.
    const bool full = !GatherLocatorCheck(groupId);
    // The arrow knows its target only as a node, so the group's id is first turned into its root
    // object.
    Ref<Node> root;
    if (Sources.GatherGroups) {
        for (const auto& [id, target] : Sources.GatherGroups()) {
            if (id == groupId) {
                root = target;
            }
        }
    }
    const bool pointsAtIt = shown.Locator && root && shown.Locator->Target() == root;
    // Two cases call for a new pick: the group under the arrow has filled up, or the arrow is on a
    // gather group and the changed group has room. If the arrow is on group 1 and group 2 fills
    // up, neither holds and nothing is marked.
    if ((full && pointsAtIt) || (shown.UnitType == gather && !full)) {
        m_Dirty = true;
    }
}

// Marks the trigger dirty only if the arrow of that cursor type now points at this entity. An id
// without a render entity is ignored.
void CityLocatorTrigger::OnInteractionStateUpdate(std::int64_t unitId)
{
    const Ptr<City::RCityEntity> entity = City::CityEntityMgr::I().OneRCityEntity(unitId);
    LocatorTriggerMgr& manager = LocatorTriggerMgr::I();
    int cursorCfgId = 0;
    if (!entity || !manager.UnitTypeValid(entity->UnitType(), cursorCfgId)) {
        return;
    }
    const Ptr<XCfg::Cursor> row = manager.CursorRow(cursorCfgId);
    if (row && manager.CheckIsCurrent(entity->SceneObject(), row->Type)) {
        m_Dirty = true;
    }
}

} // namespace Q7::ScriptGame
