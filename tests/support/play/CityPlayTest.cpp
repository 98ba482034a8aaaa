/*
 * Plays the city through taps and reads back what the client and the sandbox then hold. A tap on a
 * building raises its ring, and RingButton turns a button's id into the node to tap; TapRing and
 * ConfirmACabin both go through it. Placing runs from the build menu to a ghost, and from the
 * ghost's confirm button to a building that Built counts. Waits run on played frames, so a state
 * that never comes ends in an exception from PlayUntil.
 */
#include "support/play/CityPlayTest.h"

#include "actors/actor/QELActor.h"
#include "base/text/Format.h"
#include "config/tables/buildings.h"
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "game/city/building/RBuilding.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/input/CityEntityInteractMgr.h"
#include "game/city/menu/BuildingCloverComponent.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/UnifyWidgetRoot.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/management/building/UICreateBuilding.h"
#include "game/management/building/UICreateBuildingContainer.h"
#include "protocol/messages/city.h"
#include "sandbox/city/CityService.h"
#include "ui/window/WndMgr.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <utility>

namespace test {

using Q7::ScriptGame::UnifyWidgetMgr;
using Q7::ScriptGame::City::BuildingCloverComponent;
using Q7::ScriptGame::City::CityEntityInteractMgr;
using Q7::ScriptGame::City::CityEntityMgr;
using Q7::ScriptGame::City::RBuilding;
using Q7::ScriptGame::City::RCityEntity;

void CityPlayTest::EnterCity()
{
    Boot();
    PlayUntil([&] { return IsInCity() && Player.IsShown("UIHud"); }, 120);
    // The hall's entity can be there before its model, so the wait asks for the scene object as
    // well.
    PlayUntil(
        [] {
            return Building(XCfg::BuildingIDType::CityHall) && Building(XCfg::BuildingIDType::CityHall)->SceneObject();
        },
        30);
    PlayFor(2);
}

base::Ptr<RCityEntity> CityPlayTest::Building(int32_t cfgId)
{
    return CityEntityMgr::I().OneRCityBuilding(cfgId);
}

// The building must exist and carry the ring's component, as neither is checked here. The wait for
// the open ring has to come before RingButton, which throws while the ring is closed.
void CityPlayTest::TapRing(int32_t cfgId, int32_t button)
{
    const base::Ptr<RCityEntity> building = Building(cfgId);
    const base::Ref<BuildingCloverComponent> menu = building->GetComponent<BuildingCloverComponent>();
    // A point where the building shows on the screen, with no bubble or button of the HUD and no other building in
    // front of it, as a player picks. A neighbour whose model comes late stands in front of a point that was free
    // before it came, so the point is looked for as the city stands when the tap comes.
    const auto onScreen = [](base::Vector2 p) {
        return p.x > 0 && p.y > 0 && p.x < static_cast<float>(engine::Screen::Width()) &&
               p.y < static_cast<float>(engine::Screen::Height());
    };
    const auto pointOnIt = [&]() -> std::optional<base::Vector2> {
        // Up to fifteen points are tried, from the top down and from the middle outwards: first 2
        // up and 0 aside, then 2 up and 1 to either side, then 1.5, and only then the lower
        // heights.
        for (const float height : {2.0f, 1.0f, 0.0f}) {
            for (const float side : {0.0f, -1.0f, 1.0f, -1.5f, 1.5f}) {
                const base::Vector2 candidate = ScreenOf(building->Actor->position() + base::Vector3(side, height, 0));
                // The point must be on the screen, free of anything the driver would hit first,
                // and picked by the game's own lookup as this very building.
                if (onScreen(candidate) && !Player.HitAt(candidate) &&
                    CityEntityInteractMgr::I().GetEntityByScreenPos(candidate) == building) {
                    return candidate;
                }
            }
        }
        return std::nullopt;
    };
    Player.Thumb.Tap(StillPointOf(pointOnIt));
    PlayUntil([&] { return UnifyWidgetMgr::I().IsOpened(menu->GetCloverWidgetId()); }, 10);
    PlayFor(1);
    Player.Tap(RingButton(building, button));
}

base::Vector2 CityPlayTest::StillPointOf(const std::function<std::optional<base::Vector2>()>& spot)
{
    // A tap lands two frames after its point was picked, and is judged where the city stands then. With loads late
    // the camera's glide into the city still ran as the first tap came, and carried the building away from the
    // point it had picked, onto its neighbour. The same point two frames running: the camera and what stands at the
    // point are at rest.
    std::optional<base::Vector2> point;
    std::optional<base::Vector2> before;
    PlayUntil(
        [&] {
            // The point of the last call moves to `before` and a fresh one takes its place. The
            // first call can never succeed, as `before` is still empty. With (100, 200) and then
            // (100.3, 200) the distance is 0.3, under the half pixel allowed, and the wait ends. A
            // frame without a point breaks the pair, so two more finds in a row are needed.
            before = std::exchange(point, spot());
            return point && before && (*point - *before).Magnitude() < 0.5f;
        },
        10);
    // The point is set here, because PlayUntil returns only once the condition held and throws
    // otherwise.
    return *point;
}

base::Ref<engine::Node> CityPlayTest::RingButton(const base::Ptr<RCityEntity>& building, int32_t button)
{
    const base::Ref<BuildingCloverComponent> menu = building->GetComponent<BuildingCloverComponent>();
    // A building without the ring's component is treated like one whose ring is closed: both end
    // in the same exception.
    const auto operates = menu ? menu->CloverOperates() : std::nullopt;
    if (!operates || !UnifyWidgetMgr::I().IsOpened(menu->GetCloverWidgetId())) {
        throw std::runtime_error("the building shows no ring");
    }
    const auto found = std::ranges::find_if(*operates, [&](const auto& operate) { return operate.CfgID == button; });
    if (found == operates->end()) {
        throw std::runtime_error(base::Concat("the building's ring lacks the button ", button));
    }
    const base::Ref<engine::Node> ring = UnifyWidgetMgr::I().GetBubbleGameObject(menu->GetCloverWidgetId());
    // The ring's button nodes are named by position, counted from 1, and not by button id. An
    // operate found at offset 2 is therefore the node Root/Buttons/3/Btn.
    const auto index = std::distance(operates->begin(), found) + 1;
    return ring->Find(base::Concat("Root/Buttons/", std::to_string(index), "/Btn"));
}

base::Ptr<RCityEntity> CityPlayTest::Ghost()
{
    for (const base::Ptr<RCityEntity>& entity : CityEntityMgr::I().GetRCityEntities()) {
        // Entities may have no logic object, hence the test of `L` before its state.
        if (entity->L && entity->L->State == Q7::ScriptGame::City::CityEntityState::Placing) {
            return entity;
        }
    }
    return nullptr;
}

base::Vector2 CityPlayTest::ScreenOf(base::Vector3 world)
{
    const base::Vector3 point = engine::Camera::Main()->WorldToScreenPoint(world);
    // The depth is dropped, so a point behind the camera is not told apart here.
    return {point.x, point.y};
}

std::vector<base::Ptr<RBuilding>> CityPlayTest::Built(std::int32_t kind)
{
    std::vector<base::Ptr<RBuilding>> found;
    for (const base::Ptr<RCityEntity>& entity : CityEntityMgr::I().GetRCityEntities()) {
        const base::Ptr<RBuilding> building = entity.As<RBuilding>();
        // The cast gives null for entities that are no buildings. Units marked as the client's own
        // are left out, so the count rises only with a building that is not so marked;
        // ConfirmACabin relies on this.
        if (building && building->CfgID() == kind && !building->UnitInfo()->IsClientUnit) {
            found.push_back(building);
        }
    }
    return found;
}

base::Ptr<RBuilding> CityPlayTest::StartPlacing(std::int32_t kind)
{
    using Q7::ScriptGame::UICreateBuilding;
    using Q7::ScriptGame::UICreateBuildingContainer;
    Player.Tap("UIHud", "BuildBtn");
    Player.WaitFor("UICreateBuilding");
    const base::Ptr<UICreateBuilding> menu = QEL::UI::WndMgr::Get<UICreateBuilding>();
    const auto& panels = menu->EconomyBuildings();
    // Only the economy buildings' panels are searched, so a kind from elsewhere in the menu ends
    // in the exception below.
    const auto panel = std::ranges::find_if(
        panels, [kind](const base::Ptr<UICreateBuildingContainer>& item) { return item->BuildingCfgID() == kind; });
    if (panel == panels.end()) {
        throw std::runtime_error("the menu offers no such building");
    }
    Player.Tap((*panel)->Root());
    // The ghost's entity alone is not enough: its model must be there too before the ring or the
    // ground around it is used.
    PlayUntil([] { return Ghost() && Ghost()->SceneObject(); }, 10);
    PlayFor(1);
    return Ghost().As<RBuilding>();
}

// The ring's component and its operates must exist. A ring without a confirm button and one whose
// confirm button is disabled both answer false.
bool CityPlayTest::CanConfirm(const base::Ptr<RCityEntity>& building)
{
    const auto operates = building->GetComponent<BuildingCloverComponent>()->CloverOperates();
    const auto found =
        std::ranges::find(*operates, XCfg::BuildingBtnType::BtnConfirm, &Q7::ScriptGame::City::CloverOperate::CfgID);
    return found != operates->end() && found->Enable;
}

base::Ptr<RBuilding> CityPlayTest::ConfirmACabin()
{
    // Counted before the placing starts, so that the wait below has a fixed base: with 2 cabins
    // standing, it ends when there are exactly 3.
    const std::size_t before = Built(XCfg::BuildingIDType::Dwelling).size();
    const base::Ptr<RBuilding> ghost = StartPlacing(XCfg::BuildingIDType::Dwelling);
    Player.Tap(RingButton(ghost, XCfg::BuildingBtnType::BtnConfirm));
    PlayFor(0.5);
    PlayUntil([&] { return Built(XCfg::BuildingIDType::Dwelling).size() == before + 1; }, 10);
    // The new cabin is taken as the last one, which rests on the entity list keeping the order of
    // making.
    return Built(XCfg::BuildingIDType::Dwelling).back();
}

std::multiset<std::string> CityPlayTest::ShownWidgets()
{
    const base::Ptr<Q7::ScriptGame::UnifyWidgetRoot>& root = UnifyWidgetMgr::I().Driver();
    std::multiset<std::string> shown;
    const base::Ref<engine::Node> screen = root->UIRoot()->GoMiddle;
    // Only the direct children of the two roots count, one entry for each active node, so two
    // bubbles of one template give their name twice. A root that is missing adds nothing.
    for (const base::Ref<engine::Node>& parent : {root->WorldSpaceRoot(), screen}) {
        for (int i = 0; parent && i < parent->ChildCount(); ++i) {
            if (const base::Ref<engine::Node> widget = parent->GetChild(i); widget->ActiveSelf()) {
                shown.insert(widget->Name);
            }
        }
    }
    return shown;
}

// Names that vanished pass, since only `after` is walked. If a name stood twice before, two or
// fewer pass and three fail; a name that was not there before fails at once, as its earlier count
// is 0.
void CityPlayTest::ExpectNoneDoubled(const std::multiset<std::string>& before, const std::multiset<std::string>& after)
{
    for (const std::string& name : after) {
        EXPECT_LE(after.count(name), before.count(name)) << name;
    }
}

void CityPlayTest::OnCity(const std::function<void(sandbox::City&)>& action)
{
    Servers.Get<sandbox::CityService>().ForEachCity(action);
}

std::vector<int64_t> CityPlayTest::Allotted(int64_t building)
{
    std::vector<int64_t> workers;
    Q7::ScriptGame::LUnitAllotMgr::I().GetAllotListByUnitId(building, workers);
    return workers;
}

} // namespace test
