/*
 * Reinterprets two results of the shared building rule, Upgrading and Normal, as repair stages
 * while the wheel is below its top level; the placing, building and preparing states pass through
 * unchanged.
 */
#include "game/city/building/LPaddleWheel.h"

#include "config/tables/buildings.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/management/BuildingUtils.h"

namespace Q7::ScriptGame::City {

CityEntityState LPaddleWheel::GetCurrentState() const
{
    const CityEntityState state = StateOfQueueAndRecord();
    if (state == CityEntityState::Upgrading || state == CityEntityState::Normal) {
        return GetPaddleRepairState(state);
    }
    return state;
}

bool LPaddleWheel::IsPaddleWheelUpgradeReady() const
{
    const int32_t next = Level() + 1;
    // At level 3 the next step is 4 and its cost is checked; at level 4 the next would be 5, so
    // nothing is left to pay for.
    if (next > paddleWheelUpgradeMaxLevel) {
        return false;
    }
    const Ptr<XCfg::BuildingLevel> row =
        BuildingUtils::GetBuildingLevelCfgByCfgId(XCfg::BuildingIDType::PaddleWheel, next);
    return row && PlayerAssetMgr::I().CheckEnoughAsset(row->UpgradeCost);
}

CityEntityState LPaddleWheel::GetPaddleRepairState(CityEntityState curState) const
{
    if (Level() <= paddleWheelUpgradeMaxLevel - 1) {
        if (curState == CityEntityState::Upgrading) {
            return CityEntityState::Repairing;
        }
        return IsPaddleWheelUpgradeReady() ? CityEntityState::RepairReady : CityEntityState::RepairPrepare;
    }
    // From the top level on, the wheel follows the ordinary rule and forgets its ready worker when
    // finished.
    if (curState == CityEntityState::Normal) {
        ClearWorkerReady();
    }
    return curState;
}

} // namespace Q7::ScriptGame::City
