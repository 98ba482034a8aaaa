#pragma once

#include "base/object/Callback.h"
#include "game/city/block/PlaceInfo.h"
#include "game/city/entity/RCityEntity.h"

namespace XCfg {
struct Building;
} // namespace XCfg

namespace Q7::ScriptGame::City {

class LBuilding;

/// The render half of a building: its model follows its level, and once it stands finished its board is tied to
/// those of its neighbours. Every building kind gets the same five components. Main thread only.
class RBuilding : public RCityEntity
{
public:
    std::string ClassName() const override { return "RBuilding"; }
    bool IsBuilding() const final { return true; }
    std::vector<EntityComponentAttribute> ComponentAttributes() const override;

    /// The logic half when it is a building, else none.
    Ref<LBuilding> Building() const;
    int32_t Level() const;
    /// The record of the logic half's kind; none without a logic half.
    Ptr<XCfg::Building> BuildingCfg() const;
    /// The model of the current level.
    int32_t DisplayKey() const override;
    int32_t Width() const override;
    int32_t Height() const override;

    void OnLoad() override;
    void OnEntityStateChange(CityEntityState curr, CityEntityState prev) override;
    void OnDestroy() override;
    /// Moves the building being placed from cell to cell under the finger.
    void OnDragMove(Vector3 position) override;
    /// Snaps it to the nearest place where it can stand, within the docking range.
    void OnDragEnd() override;

    /// A finished building that is not being placed ties its board to its neighbours'.
    void CheckConnectFloatPhysics(CityEntityState curState);
    void BreakFloatPhysics();
    /// Puts another model in, at once, and ties it again as an ordinary building.
    void ReplaceActorSceneObject(const std::string& assetPath);
    bool PhysicsConnected() const { return m_PhysicsConnected; }

protected:
    void OnUnload() override;
    /// Writes the footprint's start and direction into the record and lets the entity manager apply it.
    void MoveTo(const PlaceInfo& place);

    bool m_PhysicsConnected = false;

private:
    mutable Ptr<XCfg::Building> m_BuildingCfg;
};

} // namespace Q7::ScriptGame::City
