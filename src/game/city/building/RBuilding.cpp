/*
 * Links a building's visible half to its logic half, its board physics and dragging. Level, config
 * and display key are read through the logic half and fall back to 0 when it is missing. Reaching
 * the Normal state asks the building manager to tie the board, and m_PhysicsConnected remembers
 * whether that worked, so ties are neither made twice nor broken without having been made. Drags
 * turn a position into a footprint, write it into the unit's record and pass that to the entity
 * manager.
 */
#include "game/city/building/RBuilding.h"

#include "actors/actor/QELActor.h"
#include "config/tables/buildings.h"
#include "core/singleton/SingletonConfig.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/city/building/BuildingBubbleComponent.h"
#include "game/city/building/BuildingModelComponent.h"
#include "game/city/building/BuildingPlacingComponent.h"
#include "game/city/building/CityBuildingMgr.h"
#include "game/city/building/LBuilding.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/EntityRenderComponent.h"
#include "game/city/menu/BuildingCloverComponent.h"
#include "game/management/BuildingUtils.h"
#include "protocol/messages/city.h"
#include "script/camera/CameraMgr.h"
#include "script/settings/ClientConfig.h"

#include <cmath>

namespace Q7::ScriptGame::City {

std::vector<EntityComponentAttribute> RBuilding::ComponentAttributes() const
{
    return {
        EntityComponentAttribute::Of<BuildingModelComponent>("BuildingModelComponent"),
        EntityComponentAttribute::Of<BuildingBubbleComponent>("BuildingBubbleComponent"),
        EntityComponentAttribute::Of<BuildingCloverComponent>("BuildingCloverComponent"),
        EntityComponentAttribute::Of<EntityRenderComponent>("EntityRenderComponent"),
        EntityComponentAttribute::Of<BuildingPlacingComponent>("BuildingPlacingComponent"),
    };
}

Ref<LBuilding> RBuilding::Building() const
{
    // The cast yields none for a logic half of another type, so callers test the result.
    return L.As<LBuilding>();
}

int32_t RBuilding::Level() const
{
    const Ref<LBuilding> building = Building();
    return building ? building->Level() : 0;
}

Ptr<XCfg::Building> RBuilding::BuildingCfg() const
{
    if (!m_BuildingCfg) {
        m_BuildingCfg = BuildingUtils::GetBuildingCfg(L ? L->CfgID() : 0);
    }
    return m_BuildingCfg;
}

int32_t RBuilding::DisplayKey() const
{
    const Ref<LBuilding> building = Building();
    const Ptr<XCfg::BuildingLevel> level = building ? building->BuildingLvlCfg() : nullptr;
    return level ? level->DisplayKey : 0;
}

int32_t RBuilding::Width() const
{
    const Ptr<XCfg::Building> row = BuildingCfg();
    // Rounded down to whole cells: a size of 2.5 gives 2.
    return row ? static_cast<int32_t>(std::floor(row->Size.x)) : 0;
}

int32_t RBuilding::Height() const
{
    const Ptr<XCfg::Building> row = BuildingCfg();
    return row ? static_cast<int32_t>(std::floor(row->Size.y)) : 0;
}

void RBuilding::OnLoad()
{
    RefreshPosition();
}

void RBuilding::OnEntityStateChange(CityEntityState curr, CityEntityState /*prev*/)
{
    CheckConnectFloatPhysics(curr);
}

void RBuilding::OnDestroy()
{
    BreakFloatPhysics();
}

void RBuilding::OnUnload()
{
    BreakFloatPhysics();
}

void RBuilding::CheckConnectFloatPhysics(CityEntityState curState)
{
    const Ref<LBuilding> building = Building();
    // A failed attempt leaves the flag false, so a later change to Normal tries again.
    if (curState != CityEntityState::Normal || m_PhysicsConnected || !building) {
        return;
    }
    const Ptr<cspb::CityBuildingProp> info = building->BuildingInfo();
    if (info && info->IsPlacing) {
        return;
    }
    m_PhysicsConnected = CityBuildingMgr::I().ConnectFloatPhysics(this, building->MapId(),
                                                                  building->CfgID() == XCfg::BuildingIDType::CityHall);
}

void RBuilding::BreakFloatPhysics()
{
    // This guard lets unloading and destruction both call in, in either order; the second call
    // does nothing.
    if (!m_PhysicsConnected) {
        return;
    }
    m_PhysicsConnected = false;
    CityBuildingMgr::I().BreakFloatPhysics(this);
}

void RBuilding::ReplaceActorSceneObject(const std::string& assetPath)
{
    // The old ties are broken before the scene object is swapped, so that the new ties are made
    // with the new model in place.
    BreakFloatPhysics();
    if (Actor) {
        Actor->ReplaceSceneObject(assetPath, false);
    }
    // Unlike CheckConnectFloatPhysics, this ties without looking at the state or the placing flag.
    m_PhysicsConnected = CityBuildingMgr::I().ConnectFloatPhysics(this, L ? L->MapId() : 0, false);
}

void RBuilding::OnDragMove(Vector3 position)
{
    if (!L) {
        return;
    }
    // The direction is kept from the current footprint, so dragging moves the building without
    // turning it.
    MoveTo(PlaceInfo::CreatePlaceInfoByPosition(position, L->CfgID(), L->PlaceInfo.Direction));
}

void RBuilding::OnDragEnd()
{
    if (!Building() || !Actor) {
        return;
    }
    const PlaceInfo dragged =
        PlaceInfo::CreatePlaceInfoByPosition(Actor->position(), L->CfgID(), L->PlaceInfo.Direction);
    const int range = SingletonConfig<ClientConfig>::I()->BuildingCfg.DockingBlockRange;
    const std::optional<PlaceInfo> docked = CityBlockMgr::I().CheckBuildable(dragged, range);
    // With no buildable place in range, the building stays on the cells where it was dropped.
    MoveTo(docked ? *docked : dragged);
    // Dragging hands the camera back to the city map mode whether or not a docking place was
    // found.
    CameraMgr::I().SwitchStart(CameraModeType::CityMap);
}

void RBuilding::MoveTo(const PlaceInfo& place)
{
    const Ptr<cspb::CityUnitInfo> unit = UnitInfo();
    if (!unit) {
        return;
    }
    // A fresh coordinate replaces the old one, so anyone still holding the previous object doesn't
    // see it change.
    unit->pos = New<cspb::Coord>();
    unit->pos->X = place.StartX;
    unit->pos->Z = place.StartZ;
    unit->dir = static_cast<int32_t>(place.Direction);
    CityEntityMgr::I().UpdateEntity(unit);
}

} // namespace Q7::ScriptGame::City
