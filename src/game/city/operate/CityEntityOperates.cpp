#include "game/city/operate/CityEntityOperates.h"

#include "game/city/block/CityBlockTypes.h"
#include "game/city/building/CityBuildingMgr.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/entity/RCityEntity.h"
#include "game/management/decree/UICityPolicy.h"
#include "game/management/msgboard/MsgBoardMgr.h"
#include "game/management/ration/UIRationCenter.h"
#include "protocol/messages/city.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::City {

bool CityEntityOptInstant::Start(const OperateContext& context)
{
    m_Context = context;
    Run();
    return true;
}

namespace {

void DeletePlacing(const RCityEntity& entity)
{
    CityEntityMgr::I().DeleteEntity(entity.ID(), false);
}

} // namespace

void CityEntityOptCancel::Run()
{
    const Ref<RCityEntity> entity = Entity();
    if (entity && entity->L && entity->L->State == CityEntityState::Placing) {
        DeletePlacing(*entity);
    }
}

void CityEntityOptConfirm::Run()
{
    const Ref<RCityEntity> entity = Entity();
    if (!entity) {
        return;
    }
    if (const Ptr<cspb::CityUnitInfo> unit = entity->UnitInfo(); unit && unit->pos) {
        CityBuildingMgr::I().RequestCreateBuilding(unit->cfgID, *unit->pos, static_cast<BlockDirection>(unit->dir));
    }
    DeletePlacing(*entity);
}

void CityEntityOptDetail::Run()
{
    // TODO(feature): the building's details window opens here, with the entity as its building.
}

void CityEntityOptUpgrade::Run()
{
    // TODO(feature): the building's upgrade window opens here, with the entity as its building.
}

void CityEntityOptSpeedUp::Run()
{
    // TODO(feature): the building's upgrade window opens here, with the entity as its building, as for upgrade.
}

void CityEntityOptQueue::Run()
{
    // TODO(feature): the building hut's queue window opens here, with the entity as its building.
}

void CityEntityOptRation::Run()
{
    QEL::UI::WndMgr::Show<UIRationCenter>();
}

void CityEntityOptPolicy::Run()
{
    QEL::UI::WndMgr::Show<UICityPolicy>();
}

void CityEntityOptMessage::Run()
{
    MsgBoard::MsgBoardMgr::I().ShowWorkerCommentPage();
}

void CityEntityOptExplore::Run()
{
    // TODO(feature): the scene switch to the exploration map ("city2explore") starts here.
}

void CityEntityOptRotate::Run()
{
    const Ref<RCityEntity> entity = Entity();
    if (!entity || !entity->L) {
        return;
    }
    const Ref<LCityEntity> logic = entity->L;
    PlaceInfo place = PlaceInfo::CopyOf(logic->PlaceInfo);
    place.SetDirection(CityBlockHelper::Rotate(place.Direction, 1));
    // The record is what confirm sends: it turns with the footprint.
    if (logic->UnitInfo) {
        logic->UnitInfo->dir = static_cast<int32_t>(place.Direction);
    }
    logic->SetPlaceInfo(place, true);
}

} // namespace Q7::ScriptGame::City
