/*
 * Answers both capacity questions by searching the buffs of the current level's config row, so the
 * results follow the level without being stored here.
 */
#include "game/city/building/LRationCenter.h"

#include "config/tables/buffs.h"
#include "config/tables/buildings.h"

#include <algorithm>

namespace Q7::ScriptGame::City {

int64_t LRationCenter::FoodStorageCapacity() const
{
    return BuffOfLevel(XCfg::BuffIDType::FoodStorageCapacityAddBuffID);
}

int64_t LRationCenter::WorkerMaxNum() const
{
    return BuffOfLevel(XCfg::BuffIDType::MaxWorkersAddBuffID);
}

int64_t LRationCenter::BuffOfLevel(int32_t buffId) const
{
    const Ptr<XCfg::BuildingLevel> level = BuildingLvlCfg();
    if (!level) {
        return 0;
    }
    // The first buff with a matching id decides; further ones are not added up.
    const auto found = std::ranges::find(level->Buffs, buffId, &XCfg::BuffBaseArgs::Id);
    return found == level->Buffs.end() ? 0 : found->Val;
}

} // namespace Q7::ScriptGame::City
