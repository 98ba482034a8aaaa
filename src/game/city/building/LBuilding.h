#pragma once

#include "game/city/entity/LCityEntity.h"

namespace cspb {
class CityBuildingProp;
class PlayerQueue;
} // namespace cspb

namespace XCfg {
struct Building;
struct BuildingLevel;
} // namespace XCfg

namespace Q7::ScriptGame::City {

/// The logic half of a building: the server's record, its footprint on the grid and the state that its record and
/// its build queue give it. Main thread only.
class LBuilding : public LCityEntity
{
public:
    void SetEntityInfo(Ptr<cspb::CityUnitInfo> unitInfo) override;
    /// Stores the record, takes the state quietly and sets the footprint from it, quietly too.
    void OnCreate(Ptr<cspb::CityUnitInfo> unitInfo) override;
    CityEntityState GetCurrentState() const override;
    /// Whether the operation menu may offer the building's details.
    virtual bool IsBuildingReadyForDetail() const { return true; }

    /// The preparing worker has arrived: the state moves on, announced.
    void BuildReady();
    /// A new level drops the cached level record.
    void UpdateBuildingLevel(int32_t level);

    /// None when the unit has no building property.
    Ptr<cspb::CityBuildingProp> BuildingInfo() const;
    int32_t Level() const;
    /// None, with an assertion in the log, when the designer tables lack the record.
    Ptr<XCfg::Building> BuildingCfg() const;
    Ptr<XCfg::BuildingLevel> BuildingLvlCfg() const;
    bool HasCachedLevelCfg() const { return m_BuildingLvlCfg != nullptr; }

    bool IsWorkerReady() const { return m_IsWorkerReady; }
    void SetIsWorkerReady(bool ready) { m_IsWorkerReady = ready; }

protected:
    /// Writes the footprint into the city's grid, unless the building is still being placed.
    void OnSetPlaceInfo() override;
    /// The player's build queue that this building uses, or none.
    Ptr<cspb::PlayerQueue> BuildQueue() const;
    /// What the rule of every building makes of a queue that it uses, or of its record without one: `Placing`,
    /// the stages of building and upgrading, or `Normal` for an idle queue and a finished record.
    CityEntityState StateOfQueueAndRecord() const;
    /// The state rule forgets the ready worker of a finished building.
    void ClearWorkerReady() const { m_IsWorkerReady = false; }

    mutable Ptr<XCfg::Building> m_BuildingCfg;
    mutable Ptr<XCfg::BuildingLevel> m_BuildingLvlCfg;

private:
    mutable bool m_IsWorkerReady = false;
};

} // namespace Q7::ScriptGame::City
