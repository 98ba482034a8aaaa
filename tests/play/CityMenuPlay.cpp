#include "actors/actor/QELActor.h"
#include "config/tables/buildings.h"
#include "engine/render/Camera.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/menu/BuildingCloverComponent.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "support/play/PlayTest.h"

namespace test {
namespace {

using Q7::ScriptGame::UnifyWidgetMgr;
using Q7::ScriptGame::City::BuildingCloverComponent;
using Q7::ScriptGame::City::CityEntityMgr;
using Q7::ScriptGame::City::RCityEntity;

class CityMenuPlay : public PlayTest
{
protected:
    static base::Ptr<RCityEntity> Hall() { return CityEntityMgr::I().OneRCityBuilding(XCfg::BuildingIDType::CityHall); }

    static base::Vector2 ScreenOf(base::Vector3 world)
    {
        const base::Vector3 point = engine::Camera::Main()->WorldToScreenPoint(world);
        return {point.x, point.y};
    }

    static bool IsMenuOpen(const base::Ptr<RCityEntity>& building)
    {
        const base::Ref<BuildingCloverComponent> menu = building->GetComponent<BuildingCloverComponent>();
        return menu && UnifyWidgetMgr::I().IsOpened(menu->GetCloverWidgetId());
    }
};

TEST_F(CityMenuPlay, ATapOnABuildingOpensItsRingAndATapOnTheSeaClosesIt)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 120);
    PlayUntil([] { return Hall() && Hall()->SceneObject(); }, 30);
    PlayFor(2);
    const base::Ptr<RCityEntity> hall = Hall();
    Player.Thumb.Tap(ScreenOf(hall->Actor->position() + base::Vector3(0, 2, 0)));
    PlayUntil([&] { return IsMenuOpen(hall); }, 10);
    PlayFor(1);
    Screenshot("city-menu-open");

    // The open sea, left of the hall and below the top band.
    Player.Thumb.Tap(ScreenOf(hall->Actor->position() + base::Vector3(-30, 0, 0)));
    PlayUntil([&] { return !IsMenuOpen(hall); }, 10);
    PlayFor(1);
    Screenshot("city-menu-closed");
}

} // namespace
} // namespace test
