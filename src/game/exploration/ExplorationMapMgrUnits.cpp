/*
 * Keeps the explore points of the visit by unit id and decides which of them may show.
 * Notifications add, finish or remove points; a finished one leaves its position id in
 * m_finishedUnitList, which can free other points whose position row names it as a predecessor, so
 * the points still on the map are then shown again. Showing goes through ShowUnitLater, which may
 * wait first and therefore looks the point up anew. Removed points are released into a pool, from
 * which new ones are taken first.
 */
#include "config/store/RowOrNone.h"
#include "config/tables/exploration.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "engine/tasks/Wait.h"
#include "game/exploration/ExplorationEvents.h"
#include "game/exploration/ExplorationMapMgr.h"
#include "game/exploration/ExplorationMapUnit.h"
#include "game/exploration/ExplorationMgr.h"
#include "protocol/messages/base.h"
#include "protocol/messages/exploration.h"

#include <algorithm>

// The explore points of the map manager.

namespace Q7::ScriptGame::Exploration {
namespace {

constexpr double kNewPointDelay = 0.3;

} // namespace

// Needs a record, as it is read without a check. A known id keeps its object, and with it the open
// bubble and the event registration. Nothing is drawn here; the caller shows the point afterwards.
void ExplorationMapMgr::UpdateOrAddExplorationUnit(const Ptr<cspb::ExplorationUnit>& unit)
{
    if (const auto found = m_ExplorationUnitInfos.find(unit->unitID); found != m_ExplorationUnitInfos.end()) {
        found->second->SetExplorationUnit(unit);
        return;
    }
    Ptr<ExplorationMapUnit> point;
    if (!m_ExplorationUnitPool.empty()) {
        point = m_ExplorationUnitPool.back();
        m_ExplorationUnitPool.pop_back();
    } else {
        point = New<ExplorationMapUnit>();
    }
    point->SetExplorationUnit(unit);
    m_ExplorationUnitInfos[unit->unitID] = point;
}

void ExplorationMapMgr::RemoveExplorationUnit(int64_t unitID)
{
    if (const auto found = m_ExplorationUnitInfos.find(unitID); found != m_ExplorationUnitInfos.end()) {
        // This copy keeps the point alive once its map entry is erased, so that it can still be
        // released and pooled.
        const Ptr<ExplorationMapUnit> point = found->second;
        m_ExplorationUnitInfos.erase(found);
        point->Release();
        m_ExplorationUnitPool.push_back(point);
    } else {
        D::I().Log("Exploration Unit id:{0} not exist.Please check", unitID);
    }
    // Fired after the erase, so listeners no longer find the point, and fired for an unknown id as
    // well.
    QEL::EventMgr::I().FireEvent(this, TEventExplorationUnitDelete{.UnitId = unitID});
}

void ExplorationMapMgr::RemoveAllUnits()
{
    // The loop runs over the keys, not over the map itself, because each call erases an entry.
    for (const int64_t id : m_ExplorationUnitInfos.Keys()) {
        RemoveExplorationUnit(id);
    }
}

void ExplorationMapMgr::ShowExplorationUnit(int64_t unitID, bool isNewAdd)
{
    ShowUnitLater(unitID, isNewAdd, m_Visit.Token());
}

engine::Task<> ExplorationMapMgr::ShowUnitLater(int64_t unitID, bool isNewAdd, engine::CancellationToken visit)
{
    if (!m_ExplorationUnitInfos.contains(unitID) || !IsExplorationUnitShouldBeShow(unitID)) {
        co_return;
    }
    if (isNewAdd) {
        co_await engine::Delay(kNewPointDelay, visit);
    }
    // During the wait the point may have been removed and its object reused for another id. That
    // is why the lookup is repeated by id and no pointer is kept across the wait.
    const auto found = m_ExplorationUnitInfos.find(unitID);
    if (visit.IsCancelled() || found == m_ExplorationUnitInfos.end()) {
        co_return;
    }
    found->second->ShowExplorationUnit(false);
    QEL::EventMgr::I().FireEvent(this, TEventExplorationUnitShown{.UnitId = unitID});
}

void ExplorationMapMgr::AddFinishedUnitPosCfgId(int64_t unitId, bool isHangUpUnit)
{
    const auto found = m_ExplorationUnitInfos.find(unitId);
    if (found == m_ExplorationUnitInfos.end()) {
        return;
    }
    const int32_t position = found->second->PosCfgId();
    // Prerequisites name positions, so the position is what gets recorded. A point without one, or
    // with one recorded already, stops here: it is not removed and the others are not shown again.
    if (position <= 0 || IsExplorationUnitFinished(position)) {
        return;
    }
    m_finishedUnitList.push_back(position);
    // This must come before the removal, which erases the entry behind `found` and releases the
    // point, after which its config id would read 0.
    ExplorationMgr::I().UpdateOrAddUnitCfgId(found->second->ExlorationUnitCfgID());
    // A finished hang-up point stays on the map; the other types leave it.
    if (!isHangUpUnit) {
        RemoveExplorationUnit(unitId);
    }
    // Points that waited for this one may show now; the others open their bubbles again.
    for (const int64_t id : m_ExplorationUnitInfos.Keys()) {
        ShowExplorationUnit(id, true);
    }
}

void ExplorationMapMgr::OnExplorationUnitNtf(const cspb::ExplorationUnitNtf& ntf)
{
    if (!ntf.unit) {
        D::I().Error("An exploration point came without its record; it is ignored");
        return;
    }
    if (ntf.isFinish) {
        AddFinishedUnitPosCfgId(ntf.unit->unitID, ntf.unit->unitType == XCfg::ExplorationUnitType::I().HangUp());
    }
    UpdateOrAddExplorationUnit(ntf.unit);
    ShowExplorationUnit(ntf.unit->unitID, false);
}

void ExplorationMapMgr::OnExplorationUnitDelNtf(const cspb::ExplorationRemoveUnitNtf& ntf)
{
    // A removed point leaves the map also when its position cannot be recorded as finished (none, or finished
    // already): finishing records what it can, and whatever stays is removed.
    if (m_ExplorationUnitInfos.contains(ntf.unitID)) {
        AddFinishedUnitPosCfgId(ntf.unitID, false);
    }
    if (m_ExplorationUnitInfos.contains(ntf.unitID)) {
        RemoveExplorationUnit(ntf.unitID);
    }
}

bool ExplorationMapMgr::IsExplorationUnitShouldBeShow(int64_t unitID) const
{
    const auto found = m_ExplorationUnitInfos.find(unitID);
    if (found == m_ExplorationUnitInfos.end()) {
        return false;
    }
    const int32_t position = found->second->PosCfgId();
    if (position <= 0) {
        return true;
    }
    const Ptr<XCfg::ExplorationInitialPosition> row = Cfg::RowOrNone<XCfg::ExplorationInitialPosition>(position);
    if (!row) {
        D::I().Log("pos config:{0} not exist..", position);
        return true;
    }
    // All predecessors must be finished, and entries below 1 are skipped. With {0, 12, 15} and
    // only 12 finished the point stays hidden; once 15 is finished too, it shows. An empty list
    // hides nothing.
    return std::ranges::none_of(row->PrePositionIDs,
                                [this](int32_t before) { return before >= 1 && !IsExplorationUnitFinished(before); });
}

bool ExplorationMapMgr::IsUnknownUnit(const Ptr<cspb::ExplorationUnit>& unit,
                                      const Ptr<XCfg::ExplorationUnit>& row) const
{
    if (!row || unit->unitCfgID == 0) {
        D::I().Log(" unitCfgId::{0} ==0 or  unitCfg == null", unit->unitCfgID);
        return true;
    }
    // A troopIndex of 0 means that no team is assigned. The unlocked test comes first because the
    // team's record is read without a check for none.
    if (unit->troopIndex > 0 && ExplorationMgr::I().IsTeamUnlocked(unit->troopIndex)) {
        const int32_t state = ExplorationMgr::I().GetExplorationTeam(unit->troopIndex)->state;
        if (row->IsShowUnknown && state == XCfg::ExplorationTroopState::I().Goto()) {
            D::I().Log(" isShowUnknown::{0} and {1} == ExplorationTroopState.I.Goto", row->IsShowUnknown, state);
            return true;
        }
        // A team in Storing reveals the point even when its row asks for the unknown look; in the
        // other states the row decides.
        if (state == XCfg::ExplorationTroopState::I().Storing()) {
            return false;
        }
    }
    return row->IsShowUnknown;
}

bool ExplorationMapMgr::IsUnitInfog(int unitPosCfgId) const
{
    if (unitPosCfgId < 1) {
        return false;
    }
    const Ptr<XCfg::ExplorationInitialPosition> row = Cfg::RowOrNone<XCfg::ExplorationInitialPosition>(unitPosCfgId);
    // In round 2 a position with an AroundNum of 3 lies in the fog, and from round 3 on it does
    // not. A position without a row counts as outside the fog.
    return row && m_CurExplorationRoundNum < row->AroundNum;
}

bool ExplorationMapMgr::IsAnyTeamStationHangUpUnit(const Ptr<cspb::ExplorationUnit>& unit) const
{
    const XCfg::ExplorationTroopState& states = XCfg::ExplorationTroopState::I();
    // The match is by place, not by the point's troopIndex: a team in one of the two station
    // states must have exactly the same X and Z. A missing coordinate on either side is no match.
    return unit->coord && std::ranges::any_of(ExplorationMgr::I().GetAllExplorationTeamDict(), [&](const auto& entry) {
               const Ptr<cspb::ExplorationTroopInfo>& team = entry.second;
               return (team->state == states.StationReady() || team->state == states.StationNotReady()) && team->pos &&
                      team->pos->X == unit->coord->X && team->pos->Z == unit->coord->Z;
           });
}

bool ExplorationMapMgr::IsExplorationUnitFinished(int id) const
{
    return std::ranges::find(m_finishedUnitList, id) != m_finishedUnitList.end();
}

Ptr<ExplorationMapUnit> ExplorationMapMgr::GetExplorationMapUnitByUnitId(int64_t unitId) const
{
    for (const auto& [id, point] : m_ExplorationUnitInfos) {
        if (point->UnitID() == unitId) {
            return point;
        }
    }
    return nullptr;
}

Ptr<ExplorationMapUnit> ExplorationMapMgr::GetExplorationMapUnitByUnitCfgId(int unitCfgId) const
{
    for (const auto& [id, point] : m_ExplorationUnitInfos) {
        if (point->ExlorationUnitCfgID() == unitCfgId) {
            return point;
        }
    }
    return nullptr;
}

// The pointer leads to the live map, not to a copy, so a caller that loops over it must not add or
// remove points meanwhile.
const OrderedMap<int64_t, Ptr<ExplorationMapUnit>>* ExplorationMapMgr::GetExplorationMapUnits() const
{
    return m_IsActive ? &m_ExplorationUnitInfos : nullptr;
}

} // namespace Q7::ScriptGame::Exploration
