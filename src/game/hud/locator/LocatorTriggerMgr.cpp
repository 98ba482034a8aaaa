/*
 * Runs the edge arrows from a per-frame tick: arrows out of their scene end first, then a timed
 * look asks the triggers of points to search again. A trigger answers by offering candidates back
 * through Trigger, which weighs each against the arrow already standing for its cursor type and
 * replaces that arrow or refuses the offer. The cursor table, read on the first Init, supplies the
 * priorities, where a smaller number wins. The record of standing arrows is shared by all these
 * steps, so an arrow is ended and its entry dropped together.
 */
#include "game/hud/locator/LocatorTriggerMgr.h"

#include "config/tables/city.h"
#include "engine/scene/Node.h"
#include "game/hud/locator/CityLocatorTrigger.h"
#include "game/hud/locator/ExploreLocatorTrigger.h"
#include "game/hud/locator/UILocator.h"
#include "net/time/GameTime.h"
#include "script/camera/CameraMgr.h"
#include "ui/UIHelper.h"

#include <algorithm>

namespace Q7::ScriptGame {

void LocatorTriggerMgr::Init()
{
    InitUnitTypeCursorCfg();
    // The triggers outlive DeInit, so a later Init starts the same objects again instead of making
    // new ones.
    if (m_TypeLocatorTriggers.empty()) {
        m_TypeLocatorTriggers[XCfg::CursorUnitType::I().CityPoint()] = New<CityLocatorTrigger>();
        m_TypeLocatorTriggers[XCfg::CursorUnitType::I().ExplorePoint()] = New<ExploreLocatorTrigger>();
    }
    for (const auto& [type, trigger] : m_TypeLocatorTriggers) {
        trigger->Init();
    }
}

void LocatorTriggerMgr::DeInit()
{
    for (const auto& [type, trigger] : m_TypeLocatorTriggers) {
        trigger->DeInit();
    }
    ClearLocators();
    // With the time at zero, the next active frame after a restart need not wait out the interval.
    m_LastRefreshTime = 0;
    m_LastLookAtPos = Vector3::Zero;
}

// Runs once per manager, since a second pass would append every unit type to its list again. Where
// rows share an enumeration, the last one read gives the id and the priority.
void LocatorTriggerMgr::InitUnitTypeCursorCfg()
{
    if (m_UnitType2CursorCfgId) {
        return;
    }
    m_UnitType2CursorCfgId.emplace();
    OrderedMap<int, int> priorities;
    for (const Ptr<XCfg::Cursor>& row : XCfg::Cursor::I().All()) {
        m_CursorRows[row->Id] = row;
        (*m_UnitType2CursorCfgId)[row->Enumeration] = row->Id;
        // Rows numbered below 1 can still be found by id or unit type, but join no list of
        // candidates.
        if (row->Enumeration >= 1) {
            TypeCursor2UnitType[row->Type].push_back(row->Enumeration);
            priorities[row->Enumeration] = row->Priority;
        }
    }
    for (const auto& [type, unitTypes] : TypeCursor2UnitType) {
        std::vector<int>& sorted = *TypeCursor2UnitType.Find(type);
        // Ascending and stable: unit types 5, 6 and 7 with priorities 3, 1 and 1 end as 6, 7, 5.
        std::ranges::stable_sort(sorted, {}, [&](int unitType) { return priorities.GetOr(unitType, 0); });
    }
}

void LocatorTriggerMgr::ClearLocators()
{
    for (const auto& [type, desc] : m_TypeLocators) {
        UILocator::EndLocator(desc.Locator);
    }
    m_TypeLocators.clear();
}

ILocatorTrigger* LocatorTriggerMgr::GetTrigger(int type) const
{
    const Ptr<ILocatorTrigger>* trigger = m_TypeLocatorTriggers.Find(type);
    return trigger ? trigger->Get() : nullptr;
}

void LocatorTriggerMgr::LateUpdate(float /*dt*/)
{
    if (!m_IsActive) {
        return;
    }
    // At once, not at the next look: an arrow left over another scene takes taps, which move a camera that has no
    // city to move over.
    EndArrowsOutOfTheirScene();
    const std::int64_t now = GameTime::I().Time();
    // Strictly more than the interval: after a look at 1000, 1500 is too early and 1501 is not.
    if (now - m_LastRefreshTime > RefreshInterval) {
        m_LastRefreshTime = now;
        Refresh();
    }
}

void LocatorTriggerMgr::Refresh()
{
    CameraMgr& cameras = CameraMgr::I();
    if (!cameras.IsCameraValid()) {
        return;
    }
    const Vector3 lookAt = cameras.GetLookAtPos(0);
    // The threshold is squared, so the camera must move about 0.32 units. The stored position
    // changes only then, which lets slow drift add up until it counts.
    const bool moved = (m_LastLookAtPos - lookAt).SqrMagnitude() > SqrLookAtPosDeltaThreshold;
    if (moved) {
        m_LastLookAtPos = lookAt;
    }
    for (const int type : m_TypeLocatorTriggers.Keys()) {
        const ILocatorTrigger* trigger = GetTrigger(type);
        if (moved || (trigger && trigger->Dirty())) {
            RefreshTypeLocator(type);
        }
    }
}

void LocatorTriggerMgr::EndArrowsOutOfTheirScene()
{
    if (m_TypeLocators.empty()) {
        return;
    }
    const bool pointable = CameraMgr::I().IsCameraValid();
    for (const int type : m_TypeLocators.Keys()) {
        ILocatorTrigger* trigger = GetTrigger(type);
        if (!pointable || !trigger || !trigger->NeedRefresh()) {
            EndTypeLocator(type);
        }
    }
}

Ptr<XCfg::Cursor> LocatorTriggerMgr::CursorRow(int cursorCfgId) const
{
    const Ptr<XCfg::Cursor>* row = m_CursorRows.Find(cursorCfgId);
    return row ? *row : nullptr;
}

void LocatorTriggerMgr::RefreshTypeLocator(int type)
{
    // A trigger that declines here keeps its dirty flag, so it is asked again at later looks.
    if (ILocatorTrigger* trigger = GetTrigger(type); trigger && trigger->NeedRefresh()) {
        trigger->Refresh(type);
    }
}

bool LocatorTriggerMgr::Trigger(ILocatorTrigger& trigger, std::int64_t id, const Ref<Node>& target, int cursorCfgId,
                                Vector3 basePos)
{
    if (!m_IsActive || !target || UIHelper::IsVisibleFrom(target, CameraMgr::I().BindCamera())) {
        return false;
    }
    const Ptr<XCfg::Cursor> row = CursorRow(cursorCfgId);
    if (!row) {
        return false;
    }
    const ILocatorTrigger::CheckFunc check = trigger.GetCheckFunc(row->Type, row->Enumeration);
    // A unit type without a test is refused, not let through.
    if (!check || !check(id)) {
        return false;
    }
    if (const LocatorDesc* shown = m_TypeLocators.Find(row->Type)) {
        if (shown->Priority < row->Priority) {
            return false;
        }
        const Ref<Node> current = shown->Locator ? shown->Locator->Target() : nullptr;
        // Only a strictly nearer target holds its place: at equal priority, squared distances of
        // 16 shown and 25 offered refuse the offer, while 16 and 16 replace the arrow.
        if (shown->Priority == row->Priority && current &&
            (current->Position() - basePos).SqrMagnitude() < (target->Position() - basePos).SqrMagnitude()) {
            return false;
        }
        // Ending first frees the arrow for StartLocator to reuse. It also erases the entry that
        // shown points to, so shown must not be read after this.
        EndTypeLocator(row->Type);
    }
    m_TypeLocators[row->Type] = {row->Enumeration, row->Priority, UILocator::StartLocator(target, row->Displaykey)};
    return true;
}

void LocatorTriggerMgr::EndTypeLocator(int type)
{
    const LocatorDesc* desc = m_TypeLocators.Find(type);
    if (!desc) {
        return;
    }
    // Copied out because the erase destroys the entry behind desc.
    const Ref<UILocatorComponent> locator = desc->Locator;
    m_TypeLocators.erase(type);
    UILocator::EndLocator(locator);
}

// Leaves desc untouched when no arrow is recorded for the type.
bool LocatorTriggerMgr::GetLocatorDesc(int type, LocatorDesc& desc) const
{
    const LocatorDesc* found = m_TypeLocators.Find(type);
    if (!found) {
        return false;
    }
    desc = *found;
    return true;
}

bool LocatorTriggerMgr::CheckIsCurrent(const Ref<Node>& target, int type) const
{
    const LocatorDesc* found = m_TypeLocators.Find(type);
    // The target is tested for null first, so an arrow that has lost its target never matches an
    // empty one.
    return found && found->Locator && target && found->Locator->Target() == target;
}

bool LocatorTriggerMgr::UnitTypeValid(int unitType, int& cursorCfgId) const
{
    const int* found = m_UnitType2CursorCfgId ? m_UnitType2CursorCfgId->Find(unitType) : nullptr;
    if (!found) {
        return false;
    }
    cursorCfgId = *found;
    return true;
}

} // namespace Q7::ScriptGame
