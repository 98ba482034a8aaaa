/*
 * Does the work behind the operation menu's buttons. Each operation runs whole within Start, so
 * the manager's later calls find it complete already. Some open a window or hand over to another
 * manager, while cancel, confirm and rotate deal with the building being placed. Rotate and
 * confirm meet in the unit record: a turn written there goes out with the next creation request.
 */
#include "game/city/operate/CityEntityOperates.h"

#include "game/city/block/CityBlockTypes.h"
#include "game/city/building/CityBuildingMgr.h"
#include "game/city/building/RBuilding.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/entity/RCityEntity.h"
#include "game/exploration/ExplorationMgr.h"
#include "game/management/building/UIBuildingDetails.h"
#include "game/management/building/UIBuildingHut.h"
#include "game/management/building/UIBuildingUpgrade.h"
#include "game/management/decree/UICityPolicy.h"
#include "game/management/msgboard/MsgBoardMgr.h"
#include "game/management/ration/UIRationCenter.h"
#include "protocol/messages/city.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptGame::City {

bool CityEntityOptInstant::Start(const OperateContext& context)
{
    // Stored before Run, since Entity() reads the target from it.
    m_Context = context;
    Run();
    return true;
}

namespace {

void OpenUpgrade(const Ref<RCityEntity>& entity)
{
    const Ptr<UIBuildingUpgradeData> data = New<UIBuildingUpgradeData>();
    data->Building = entity.As<RBuilding>();
    QEL::UI::WndMgr::Show<UIBuildingUpgrade>(data);
}

void DeletePlacing(const RCityEntity& entity)
{
    CityEntityMgr::I().DeleteEntity(entity.ID(), false);
}

} // namespace

void CityEntityOptCancel::Run()
{
    const Ref<RCityEntity> entity = Entity();
    // The state is checked at the press itself: a building that has left Placing is not deleted by
    // a cancel that comes late.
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
    // Without a unit record or its position there is nothing to ask for, and no request is made.
    if (const Ptr<cspb::CityUnitInfo> unit = entity->UnitInfo(); unit && unit->pos) {
        CityBuildingMgr::I().RequestCreateBuilding(unit->cfgID, *unit->pos, static_cast<BlockDirection>(unit->dir));
    }
    // Comes last, since the request takes its cfgID, position and direction from this entity's
    // record. The entity goes even when no request was made.
    DeletePlacing(*entity);
}

void CityEntityOptDetail::Run()
{
    const Ptr<UIBuildingDetailsData> data = New<UIBuildingDetailsData>();
    data->Building = Entity().As<RBuilding>();
    QEL::UI::WndMgr::Show<UIBuildingDetails>(data);
}

void CityEntityOptUpgrade::Run()
{
    OpenUpgrade(Entity());
}

void CityEntityOptSpeedUp::Run()
{
    OpenUpgrade(Entity());
}

void CityEntityOptQueue::Run()
{
    const Ptr<UIBuildingHutData> data = New<UIBuildingHutData>();
    data->Building = Entity().As<RBuilding>();
    QEL::UI::WndMgr::Show<UIBuildingHut>(data);
}

void CityEntityOptRation::Run()
{
    // Takes no data, so the window opens the same whichever building was selected.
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
    // The hook is a callable that may be unset; the button then does nothing.
    if (Exploration::ExplorationMgr::City2Exploration) {
        Exploration::ExplorationMgr::City2Exploration(0);
    }
}

void CityEntityOptRotate::Run()
{
    const Ref<RCityEntity> entity = Entity();
    if (!entity || !entity->L) {
        return;
    }
    const Ref<LCityEntity> logic = entity->L;
    // The turn is made on a copy, and the entity receives the whole new placement through
    // SetPlaceInfo at the end.
    PlaceInfo place = PlaceInfo::CopyOf(logic->PlaceInfo);
    place.SetDirection(CityBlockHelper::Rotate(place.Direction, 1));
    // The record is what confirm sends: it turns with the footprint.
    if (logic->UnitInfo) {
        logic->UnitInfo->dir = static_cast<int32_t>(place.Direction);
    }
    logic->SetPlaceInfo(place, true);
}

} // namespace Q7::ScriptGame::City
