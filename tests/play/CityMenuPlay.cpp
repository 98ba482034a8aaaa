#include "actors/actor/QELActor.h"
#include "base/text/Format.h"
#include "config/tables/buildings.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/menu/BuildingCloverComponent.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "support/play/CityPlayTest.h"

namespace test {
namespace {

using Q7::ScriptGame::UnifyWidgetMgr;
using Q7::ScriptGame::City::BuildingCloverComponent;
using Q7::ScriptGame::City::CityEntityMgr;
using Q7::ScriptGame::City::RCityEntity;

class CityMenuPlay : public CityPlayTest
{
protected:
    static base::Ptr<RCityEntity> Hall() { return CityEntityMgr::I().OneRCityBuilding(XCfg::BuildingIDType::CityHall); }

    static bool IsMenuOpen(const base::Ptr<RCityEntity>& building)
    {
        const base::Ref<BuildingCloverComponent> menu = building->GetComponent<BuildingCloverComponent>();
        return menu && UnifyWidgetMgr::I().IsOpened(menu->GetCloverWidgetId());
    }

    base::Ptr<RCityEntity> EnterCityBesideTheHall()
    {
        Boot();
        PlayUntil([] { return IsInCity(); }, 120);
        PlayUntil([] { return Hall() && Hall()->SceneObject(); }, 30);
        PlayFor(2);
        return Hall();
    }

    void OpenMenu(const base::Ptr<RCityEntity>& building)
    {
        Player.Thumb.Tap(ScreenOf(building->Actor->position() + base::Vector3(0, 2, 0)));
        PlayUntil([&] { return IsMenuOpen(building); }, 10);
        PlayFor(1);
    }

    // The open sea, left of the building and below the top band.
    void CloseMenu(const base::Ptr<RCityEntity>& building)
    {
        Player.Thumb.Tap(ScreenOf(building->Actor->position() + base::Vector3(-30, 0, 0)));
        PlayUntil([&] { return !IsMenuOpen(building); }, 10);
        PlayFor(1);
    }

    int Releases(std::string_view table) const { return Log.Count(base::Concat("type: ", table, ", CleanInterval")); }
};

TEST_F(CityMenuPlay, ATapOnABuildingOpensItsRingAndATapOnTheSeaClosesIt)
{
    const base::Ptr<RCityEntity> hall = EnterCityBesideTheHall();
    OpenMenu(hall);
    Screenshot("city-menu-open");
    CloseMenu(hall);
    Screenshot("city-menu-closed");
}

// The ring reads its buttons' table; once nobody has read it for ten seconds the table gives its rows back. The next
// ring reads the file again, and so the table is released once more when it lies idle again.
TEST_F(CityMenuPlay, AnIdleTableIsReleasedAndTheNextRingReadsItAgain)
{
    const base::Ptr<RCityEntity> hall = EnterCityBesideTheHall();
    OpenMenu(hall);
    CloseMenu(hall);
    EXPECT_EQ(Releases("BuildingButtons"), 0);

    PlayUntil([&] { return Releases("BuildingButtons") == 1; }, 15);
    OpenMenu(hall);
    CloseMenu(hall);
    PlayFor(5);
    EXPECT_EQ(Releases("BuildingButtons"), 1);
    PlayUntil([&] { return Releases("BuildingButtons") == 2; }, 15);
}

} // namespace
} // namespace test
