#pragma once

#include "base/containers/OrderedMap.h"
#include "base/containers/OrderedSet.h"
#include "core/singleton/Singleton.h"
#include "game/Fwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace cspb {
class CityUnitInfo;
}

namespace Q7::ScriptGame::City {
class LCityEntity;
}

namespace Q7::ScriptGame::StormGame {

/// Puts the storm copies of the buildings into the storm scene, from a layout or from the city, and picks the
/// workers who take part. Nothing of it lasts from one game to the next. Main thread only.
class StormGameEntityModule final : public QEL::Singleton<StormGameEntityModule>
{
public:
    /// The unit type under which the city makes storm buildings.
    static constexpr int32_t StormUnitType = 9999;

    /// Without a layout name, or when the layout does not load, the city's buildings are copied.
    void Init(std::optional<std::string> buildingCfgName, int gameCfgId);
    void DeInit();

    /// In the order in which they were made.
    std::vector<int64_t> GetGameEntities() const;
    std::vector<int64_t> GetWorkers() const;
    /// The city worker behind a game worker; none for another id.
    Ptr<cspb::CityUnitInfo> GetStormGameWorkerTemplateUnitInfo(int64_t id) const;
    /// Makes a unit of the game, which goes when the game's entities go.
    Ptr<City::LCityEntity> CreateStormUnit(const Ptr<cspb::CityUnitInfo>& unitInfo);
    void DeleteGameEntity(int64_t id);

    /// The storm copy of the city hall; 0 before one is made.
    int64_t StormCityHallId = 0;
    Ref<Node> Root;

private:
    void CreateEntities();
    void CopyCityBuildings();
    void CreateUnit(int32_t cfgId, int32_t level, int32_t dir, int32_t x, int32_t z);
    void PickWorkers();
    void DestroyEntities();

    int64_t m_Count = 0;
    OrderedSet<int64_t> m_Entities;
    std::optional<std::string> m_BuildingCfgName;
    int32_t m_GameCfgId = 0;
    OrderedMap<int64_t, Ptr<cspb::CityUnitInfo>> m_Workers;
};

} // namespace Q7::ScriptGame::StormGame
