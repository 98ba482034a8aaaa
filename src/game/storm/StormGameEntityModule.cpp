/*
 * Builds the units of one storm game through the city's entity manager and removes them again.
 * Init creates a root node, fills it from a layout or from copies of the city's buildings, and
 * then draws the workers. The ids of the units made are kept in m_Entities, which teardown walks
 * to delete them. Creation is skipped while Root is set, so DeInit has to run between two calls of
 * Init.
 */
#include "game/storm/StormGameEntityModule.h"

#include "config/tables/buildings.h"
#include "config/tables/city.h"
#include "config/tables/storm.h"
#include "core/log/D.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/entity/RCityEntity.h"
#include "game/kit/utils/LRandom.h"
#include "game/management/BuildingUtils.h"
#include "game/storm/StormGameBuildingListCfg.h"
#include "game/storm/StormGameUtil.h"
#include "protocol/messages/city.h"
#include "protocol/messages/common.h"

namespace Q7::ScriptGame::StormGame {
namespace {

using City::CityEntityMgr;
using City::LCityEntity;

int32_t BuildingUnitType()
{
    return XCfg::CityUnitType::I().Building();
}

} // namespace

void StormGameEntityModule::Init(std::optional<std::string> buildingCfgName, int gameCfgId)
{
    m_Entities.clear();
    m_Workers.clear();
    m_BuildingCfgName = std::move(buildingCfgName);
    m_GameCfgId = gameCfgId;
    CreateEntities();
}

void StormGameEntityModule::CreateEntities()
{
    if (Root) {
        return;
    }
    Root = Node::Create("GameEntities");
    const std::string name = m_BuildingCfgName.value_or("");
    const Ptr<StormGameBuildingListCfg> layout = name.empty() ? nullptr : StormGameUtil::GetStormBuildingCfg(name);
    // An empty name asks for the city's buildings and is not logged; only a named layout that
    // cannot be had is an error.
    if (!name.empty() && !layout) {
        D::Error("加载 " + name + " 配置失败，使用城内建筑数据");
    }
    if (layout) {
        for (const StormBuildingData& building : layout->Buildings) {
            CreateUnit(building.CfgId, building.Level, building.Dir, building.X, building.Z);
        }
    } else {
        CopyCityBuildings();
    }
    PickWorkers();
}

void StormGameEntityModule::CopyCityBuildings()
{
    for (const Ptr<LCityEntity>& entity : CityEntityMgr::I().GetLCityEntities()) {
        const Ptr<cspb::CityUnitInfo> info = entity ? entity->UnitInfo : nullptr;
        if (!info || info->unitType != BuildingUnitType()) {
            continue;
        }
        // A building without a building property is copied at level 0, and one without a position
        // goes to cell 0, 0.
        const int32_t level = info->property && info->property->building ? info->property->building->level : 0;
        const int32_t x = info->pos ? info->pos->X : 0;
        const int32_t z = info->pos ? info->pos->Z : 0;
        CreateUnit(info->cfgID, level, info->dir, x, z);
    }
}

void StormGameEntityModule::CreateUnit(int32_t cfgId, int32_t level, int32_t dir, int32_t x, int32_t z)
{
    const Ptr<cspb::CityUnitInfo> info = New<cspb::CityUnitInfo>();
    // Ids count up from 0 in each game, because DestroyEntities sets the counter back.
    info->unitID = m_Count++;
    // The copy gets the storm type instead of the building type of its source, which keeps the two
    // apart in the shared entity manager.
    info->unitType = StormUnitType;
    info->cfgID = cfgId;
    info->pos = New<cspb::Coord>();
    info->pos->X = x;
    info->pos->Z = z;
    info->dir = dir;
    info->property = New<cspb::CityPropertyUnion>();
    info->property->building = New<cspb::CityBuildingProp>();
    info->property->building->level = level;
    info->IsClientUnit = true;
    m_Entities.insert(info->unitID);
    CityEntityMgr::I().CreateEntity(info, false);
    // The render entity is looked up after the creation and may be absent; the unit is still
    // registered then.
    if (const Ptr<City::RCityEntity> render = CityEntityMgr::I().OneRCityEntity<City::RCityEntity>(info->unitID)) {
        render->Load(Root);
    }
    // With several city halls in a layout, the last one made is remembered.
    if (cfgId == XCfg::BuildingIDType::CityHall) {
        StormCityHallId = info->unitID;
    }
}

void StormGameEntityModule::PickWorkers()
{
    XCfg::StormGame::Container& games = XCfg::StormGame::I();
    int32_t count = games.Contains(m_GameCfgId) ? games.Get(m_GameCfgId)->WorkerNum : 0;
    // Without a worker number in the game's row, the city's hut decides by its level, and without
    // a hut or a row for that level there is one worker. A game row with 0 and a hut row with 3
    // give 3.
    if (count < 1) {
        const Ptr<LCityEntity> hut = CityEntityMgr::I().OneLCityBuilding(XCfg::BuildingIDType::BuildingHut);
        const Ptr<cspb::CityUnitInfo> info = hut ? hut->UnitInfo : nullptr;
        const int32_t level = info && info->property && info->property->building ? info->property->building->level : 0;
        const Ptr<XCfg::BuildingLevel> row =
            hut ? BuildingUtils::GetBuildingLevelCfgByCfgId(XCfg::BuildingIDType::BuildingHut, level) : nullptr;
        count = row ? row->WorkerNum : 1;
    }
    std::vector<Ptr<cspb::CityUnitInfo>> cityWorkers;
    for (const Ptr<LCityEntity>& entity : CityEntityMgr::I().GetLCityEntities()) {
        const Ptr<cspb::CityUnitInfo> info = entity ? entity->UnitInfo : nullptr;
        // Units flagged as client-made are passed over, so they never serve as templates for game
        // workers.
        if (info && info->unitType == XCfg::CityUnitType::I().Worker() && !info->IsClientUnit) {
            cityWorkers.push_back(info);
        }
    }
    // A city without workers has none to send.
    if (cityWorkers.empty()) {
        return;
    }
    for (int32_t i = 0; i < count; ++i) {
        // Drawn with repetition: a count of 5 in a city with 2 workers still gives five game
        // workers, and those that drew the same city worker share one info object.
        const auto drawn = static_cast<size_t>(LRandom::GetRandom(0, static_cast<int>(cityWorkers.size())));
        int64_t id = LRandom::GetRandomL();
        // Ids are redrawn until unused, since a repeated one would overwrite an earlier worker and
        // leave fewer than count.
        while (m_Workers.contains(id)) {
            id = LRandom::GetRandomL();
        }
        m_Workers.insert_or_assign(id, cityWorkers[drawn]);
    }
}

std::vector<int64_t> StormGameEntityModule::GetGameEntities() const
{
    return {m_Entities.begin(), m_Entities.end()};
}

std::vector<int64_t> StormGameEntityModule::GetWorkers() const
{
    std::vector<int64_t> ids;
    for (const auto& [id, info] : m_Workers) {
        ids.push_back(id);
    }
    return ids;
}

Ptr<cspb::CityUnitInfo> StormGameEntityModule::GetStormGameWorkerTemplateUnitInfo(int64_t id) const
{
    const auto found = m_Workers.find(id);
    return found == m_Workers.end() ? nullptr : found->second;
}

// The unit keeps the unitID that the caller set; m_Count plays no part here. Registering that id
// is what lets DestroyEntities delete the unit with the rest.
Ptr<LCityEntity> StormGameEntityModule::CreateStormUnit(const Ptr<cspb::CityUnitInfo>& unitInfo)
{
    if (!unitInfo) {
        return nullptr;
    }
    m_Entities.insert(unitInfo->unitID);
    // Under the game's root, which stays shown while the city's entities are switched off.
    Ptr<LCityEntity> entity = CityEntityMgr::I().CreateEntity(unitInfo, false);
    if (const Ptr<City::RCityEntity> render = CityEntityMgr::I().OneRCityEntity<City::RCityEntity>(unitInfo->unitID)) {
        render->Load(Root);
    }
    return entity;
}

void StormGameEntityModule::DeleteGameEntity(int64_t id)
{
    CityEntityMgr::I().DeleteEntity(id, false);
    m_Entities.erase(id);
}

void StormGameEntityModule::DestroyEntities()
{
    // Walks a copy of the ids, so the loop does not depend on m_Entities staying unchanged while
    // entities are deleted.
    for (const int64_t id : std::vector<int64_t>(m_Entities.begin(), m_Entities.end())) {
        CityEntityMgr::I().DeleteEntity(id, false);
    }
    m_Entities.clear();
    if (Root) {
        engine::Destroy(Root);
    }
    // A null Root is what allows CreateEntities to build the next game.
    Root = nullptr;
    m_Count = 0;
    StormCityHallId = 0;
}

void StormGameEntityModule::DeInit()
{
    m_BuildingCfgName.reset();
    DestroyEntities();
    m_Workers.clear();
    m_Entities.clear();
}

} // namespace Q7::ScriptGame::StormGame
