#pragma once

#include "game/city/entity/CityEntityTypes.h"
#include "game/city/menu/CloverOperate.h"

#include <cstdint>

namespace Q7::ScriptGame::City {

class LCityEntity;

/// The buttons of a built building's menu: which operation each button starts, and in which states it is offered.
namespace BuildingCloverUtils {

/// The buttons of the building row's list that its state allows, in list order; possibly none.
CloverOperates GetCloverOperates(const LCityEntity& building);
/// The operation of a button id; none for an id that no button has.
CityEntityOperateMgr::OperateType OperateOf(int32_t buttonId);
/// Whether the building offers that button now; false for an unknown id.
bool IsAvailable(int32_t buttonId, const LCityEntity& building);

/// States 1 to 4: Placing, WorkerPreparing, ReadyToBuild, Build.
bool InBuild(CityEntityState state);
/// States 5, 8, 10 and 11: Upgrading, Normal, UpgradePreparing, UpgradeReady.
bool InNormalOrUpgrading(CityEntityState state);

bool CanDetail(const LCityEntity& building);
bool CanUpgrade(const LCityEntity& building);
bool CanSpeedUp(const LCityEntity& building);
bool CanQueue(const LCityEntity& building);
bool CanTechnology(const LCityEntity& building);
bool CanRotate(const LCityEntity& building);
bool CanPlace(const LCityEntity& building);

} // namespace BuildingCloverUtils
} // namespace Q7::ScriptGame::City
