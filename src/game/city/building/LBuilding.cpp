/*
 * Derives a building's state from its server record and build queue, and keeps its grid footprint
 * and its cached config rows in step with that record. The state rule tests the record's placing
 * flag first, then the queue, and falls back on the record's construction type when there is no
 * queue. The ready-worker flag is set by BuildReady, read by the state rule and dropped once the
 * state is Normal. Config rows load on first use, and the level row is dropped whenever the level
 * changes.
 */
#include "game/city/building/LBuilding.h"

#include "config/tables/buildings.h"
#include "config/tables/constants.h"
#include "core/log/D.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/kit/config/ConfigUtil.h"
#include "game/management/BuildingUtils.h"
#include "game/workers/queue/PlayerQueueMgr.h"
#include "game/workers/queue/PlayerQueueUtil.h"
#include "protocol/messages/city.h"
#include "protocol/messages/queue.h"

namespace Q7::ScriptGame::City {
namespace {

constexpr int32_t kConstruction = 1;
constexpr int32_t kUpgrade = 2;

} // namespace

void LBuilding::SetEntityInfo(Ptr<cspb::CityUnitInfo> unitInfo)
{
    // Read before the base call, which takes over the new record that Level() then reads.
    const int32_t oldLevel = Level();
    LCityEntity::SetEntityInfo(std::move(unitInfo));
    if (Level() != oldLevel) {
        m_BuildingLvlCfg = nullptr;
    }
}

void LBuilding::OnCreate(Ptr<cspb::CityUnitInfo> unitInfo)
{
    // The base goes first because Pos(), Dir() and CfgID() read the record that it stores. A
    // record without a position lands on cell (0, 0).
    LCityEntity::OnCreate(std::move(unitInfo));
    const Ptr<cspb::Coord> pos = Pos();
    const int32_t x = pos ? pos->X : 0;
    const int32_t z = pos ? pos->Z : 0;
    SetPlaceInfo(City::PlaceInfo(x, z, static_cast<BlockDirection>(Dir()), CfgID()), false);
}

void LBuilding::OnSetPlaceInfo()
{
    if (State == CityEntityState::Placing) {
        return;
    }
    CityBlockMgr& blocks = CityBlockMgr::I();
    blocks.SetBlockInfo(PlaceInfo, CityBlockMgr::CityMapId);
    blocks.SetBlockIdData(PlaceInfo, ID(), false, CityBlockMgr::CityMapId);
}

CityEntityState LBuilding::GetCurrentState() const
{
    const CityEntityState state = StateOfQueueAndRecord();
    if (state == CityEntityState::Normal) {
        // Clears a mutable flag although the method is const; otherwise the next upgrade would
        // start at UpgradeReady and skip UpgradePreparing.
        ClearWorkerReady();
    }
    return state;
}

CityEntityState LBuilding::StateOfQueueAndRecord() const
{
    const Ptr<cspb::CityBuildingProp> info = BuildingInfo();
    if (info && info->IsPlacing) {
        return CityEntityState::Placing;
    }
    if (const Ptr<cspb::PlayerQueue> queue = BuildQueue()) {
        int32_t type = 0;
        const bool hasType = Queue::PlayerQueueUtil::GetExtType(*queue, type);
        switch (queue->state) {
        case cspb::PlayerQueueState::Working:
            if (hasType) {
                // A typed working queue that isn't construction counts as an upgrade, whatever its
                // value.
                return type == kConstruction ? CityEntityState::Build : CityEntityState::Upgrading;
            }
            // With no type on the queue, a level row already loaded is taken as the sign of an
            // upgrade, so an earlier BuildingLvlCfg() call affects this result.
            return HasCachedLevelCfg() ? CityEntityState::Upgrading : CityEntityState::Build;
        case cspb::PlayerQueueState::Preparing:
            if (hasType && type == kUpgrade) {
                return m_IsWorkerReady ? CityEntityState::UpgradeReady : CityEntityState::UpgradePreparing;
            }
            // A preparing queue without a type, or with one other than upgrade, is treated as
            // construction.
            return m_IsWorkerReady ? CityEntityState::ReadyToBuild : CityEntityState::WorkerPreparing;
        default:
            return CityEntityState::Normal;
        }
    }
    switch (info ? info->underBuildingType : cspb::UnderBuildingType::Default) {
    case cspb::UnderBuildingType::Create:
        return CityEntityState::WorkerPreparing;
    case cspb::UnderBuildingType::Upgrade:
        return CityEntityState::Upgrading;
    default:
        return CityEntityState::Normal;
    }
}

Ptr<cspb::PlayerQueue> LBuilding::BuildQueue() const
{
    return Queue::PlayerQueueMgr::I().GetQueueByTypeAndUser(XCfg::QueueType::I().Build(), ID());
}

void LBuilding::BuildReady()
{
    // Set before the refresh because the state rule reads it: a preparing upgrade goes from
    // UpgradePreparing to UpgradeReady.
    m_IsWorkerReady = true;
    RefreshState(true);
}

void LBuilding::UpdateBuildingLevel(int32_t level)
{
    const Ptr<cspb::CityBuildingProp> info = BuildingInfo();
    if (!info || info->level == level) {
        return;
    }
    info->level = level;
    m_BuildingLvlCfg = nullptr;
}

Ptr<cspb::CityBuildingProp> LBuilding::BuildingInfo() const
{
    return UnitInfo && UnitInfo->property ? UnitInfo->property->building : nullptr;
}

int32_t LBuilding::Level() const
{
    const Ptr<cspb::CityBuildingProp> info = BuildingInfo();
    return info ? info->level : 0;
}

Ptr<XCfg::Building> LBuilding::BuildingCfg() const
{
    if (!m_BuildingCfg) {
        m_BuildingCfg = BuildingUtils::GetBuildingCfg(CfgID());
        D::I().Assert(m_BuildingCfg != nullptr, "ID: {0}", CfgID());
    }
    return m_BuildingCfg;
}

Ptr<XCfg::BuildingLevel> LBuilding::BuildingLvlCfg() const
{
    if (!m_BuildingLvlCfg) {
        const Ptr<XCfg::Building> building = BuildingCfg();
        // A failed lookup stays null, so the next call searches and asserts again.
        m_BuildingLvlCfg = building ? ConfigUtil::GetBuildingLevelRow(building->Id, Level()) : nullptr;
        D::I().Assert(m_BuildingLvlCfg != nullptr, "ID: {0}, level: {1}", CfgID(), Level());
    }
    return m_BuildingLvlCfg;
}

} // namespace Q7::ScriptGame::City
