#include "actors/actor/QELActor.h"
#include "config/tables/buildings.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/menu/BuildingCloverComponent.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/management/LUnitAllotMgr.h"
#include "game/management/building/UIBuildingHut.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/ui/UIPopWorkerSelect.h"
#include "game/workers/ui/UIPopWorkerSelectLogic.h"
#include "game/workers/ui/UIWorkerAssignComponent.h"
#include "protocol/messages/city.h"
#include "support/play/PlayTest.h"
#include "ui/lists/QELLoopListViewItem.h"
#include "ui/window/WndMgr.h"

#include <gmock/gmock.h>

namespace test {
namespace {

using Q7::ScriptGame::LUnitAllotMgr;
using Q7::ScriptGame::UIPopWorkerSelect;
using Q7::ScriptGame::UnifyWidgetMgr;
using Q7::ScriptGame::City::BuildingCloverComponent;
using Q7::ScriptGame::City::CityEntityMgr;
using Q7::ScriptGame::City::RCityEntity;
using Q7::ScriptGame::Worker::WorkerMgr;

/// The city, whose buildings are opened through their rings, with every allotment request that leaves the client.
class WorkerWindowsPlay : public PlayTest
{
protected:
    void EnterCity()
    {
        Boot();
        PlayUntil([&] { return IsInCity() && Player.IsShown("UIHud"); }, 120);
        PlayUntil(
            [] {
                return Building(XCfg::BuildingIDType::CityHall) &&
                       Building(XCfg::BuildingIDType::CityHall)->SceneObject();
            },
            30);
        PlayFor(2);
    }

    static base::Ptr<RCityEntity> Building(int32_t cfgId) { return CityEntityMgr::I().OneRCityBuilding(cfgId); }

    /// Taps the building, then the button of its ring that stands for `button`.
    void TapRing(int32_t cfgId, int32_t button)
    {
        const base::Ptr<RCityEntity> building = Building(cfgId);
        const base::Ref<BuildingCloverComponent> menu = building->GetComponent<BuildingCloverComponent>();
        Player.Thumb.Tap(ScreenOf(building->Actor->position() + base::Vector3(0, 2, 0)));
        PlayUntil([&] { return UnifyWidgetMgr::I().IsOpened(menu->GetCloverWidgetId()); }, 10);
        PlayFor(1);
        const auto operates = menu->CloverOperates();
        ASSERT_TRUE(operates);
        const auto found =
            std::ranges::find_if(*operates, [&](const auto& operate) { return operate.CfgID == button; });
        ASSERT_NE(found, operates->end());
        const base::Ref<engine::Node> ring = UnifyWidgetMgr::I().GetBubbleGameObject(menu->GetCloverWidgetId());
        const auto index = std::distance(operates->begin(), found) + 1;
        Player.Tap(ring->Find(base::Concat("Root/Buttons/", std::to_string(index), "/Btn")));
    }

    static base::Vector2 ScreenOf(base::Vector3 world)
    {
        const base::Vector3 point = engine::Camera::Main()->WorldToScreenPoint(world);
        return {point.x, point.y};
    }

    static std::vector<int64_t> Allotted(int64_t building)
    {
        std::vector<int64_t> workers;
        LUnitAllotMgr::I().GetAllotListByUnitId(building, workers);
        return workers;
    }

    /// The worker lists of the allotment requests that reached the server.
    std::vector<std::vector<int64_t>> Requests() const
    {
        std::vector<std::vector<int64_t>> lists;
        for (const base::Ptr<cspb::IMessage>& message : Server.Journal()) {
            if (const auto allot = message.As<cspb::WorkerAssignToBuildingReq>()) {
                lists.push_back(allot->workerIDs);
            }
        }
        return lists;
    }
};

TEST_F(WorkerWindowsPlay, TheRationCentreAllotsTheBestFreeWorkerAndTheWindowShowsItInItsSlot)
{
    EnterCity();
    TapRing(XCfg::BuildingIDType::CityHall, XCfg::BuildingBtnType::BtnRation);
    PlayUntil([&] { return Player.IsShown("UIRationCenter"); }, 10);
    PlayFor(0.6);
    Player.Tap("UIRationCenter", "AllotBtn");
    PlayUntil([&] { return Player.IsShown("UIPopWorkerSelect"); }, 10);
    PlayFor(0.6);
    Screenshot("worker-select-hall");

    const base::Ptr<UIPopWorkerSelect> window = QEL::UI::WndMgr::Get<UIPopWorkerSelect>();
    const auto& logic = *window->Logic();
    const int64_t hall = Building(XCfg::BuildingIDType::CityHall)->ID();
    const std::vector<int64_t> before = Allotted(hall);
    ASSERT_LT(static_cast<int>(before.size()), logic.MaxAllotCount());
    ASSERT_FALSE(logic.FreeList().empty());
    EXPECT_EQ(logic.SlotSelectIndex(), static_cast<int>(before.size()));
    const int64_t picked = logic.FreeList().front();

    Player.Tap(window->V->List->GetShownItemByIndex(0)->GetNode()->GetChild(0));
    std::vector<int64_t> expected = before;
    expected.push_back(picked);
    PlayUntil([&] { return Allotted(hall) == expected; }, 10);
    EXPECT_THAT(Requests(), testing::ElementsAre(expected));
    PlayFor(0.6);
    EXPECT_EQ(logic.AllotSlotList(), expected);
    EXPECT_FALSE(WorkerMgr::I().IsFree(picked));
    EXPECT_EQ(std::ranges::count(logic.FreeList(), picked), 0);
    Screenshot("worker-select-hall-allotted");
}

TEST_F(WorkerWindowsPlay, TheHutsBlockShowsItsBuilderAndItsSelectionTakesHimOffAndPutsAnotherOn)
{
    EnterCity();
    TapRing(XCfg::BuildingIDType::BuildingHut, XCfg::BuildingBtnType::BtnQueue);
    PlayUntil([&] { return Player.IsShown("UIBuildingHut"); }, 10);
    PlayFor(0.6);
    const int64_t hut = Building(XCfg::BuildingIDType::BuildingHut)->ID();
    const std::vector<int64_t> builders = Allotted(hut);
    ASSERT_EQ(builders.size(), 1U);
    EXPECT_EQ(Player.Text("UIBuildingHut", "AssignComp/Head/LabWorkerNum"), "1/1");
    Screenshot("worker-hut-block");

    Player.Tap("UIBuildingHut", "AssignComp/Head/BtnAssign");
    PlayUntil([&] { return Player.IsShown("UIPopWorkerSelect"); }, 10);
    PlayFor(0.6);
    const base::Ptr<UIPopWorkerSelect> window = QEL::UI::WndMgr::Get<UIPopWorkerSelect>();
    const auto& logic = *window->Logic();
    EXPECT_EQ(logic.AllotSlotList(), builders);
    // An idle hut's builder is not at work: nothing is selected and his corner takes him off.
    EXPECT_EQ(logic.SlotSelectIndex(), -1);
    Player.Tap(window->V->UIWorkerBorderCircleContainer1->Corner->GetNode());
    PlayUntil([&] { return Allotted(hut).empty(); }, 10);
    PlayFor(0.6);
    EXPECT_EQ(logic.SlotSelectIndex(), 0);
    const int64_t next = logic.FreeList().front();
    Player.Tap(window->V->List->GetShownItemByIndex(0)->GetNode()->GetChild(0));
    PlayUntil([&] { return Allotted(hut) == std::vector<int64_t>{next}; }, 10);
    EXPECT_THAT(Requests(), testing::ElementsAre(std::vector<int64_t>{}, std::vector<int64_t>{next}));
    PlayFor(0.6);
    Screenshot("worker-select-hut");
    Player.Tap("UIPopWorkerSelect", "titleBg/CloseBtn");
    PlayUntil([&] { return !Player.IsShown("UIPopWorkerSelect"); }, 10);
    EXPECT_EQ(Player.Text("UIBuildingHut", "AssignComp/Head/LabWorkerNum"), "1/1");
}

TEST_F(WorkerWindowsPlay, TheHudOpensTheWorkerSystemWhoseJobsTabFillsEveryBuildingAndTheDaysSchedule)
{
    EnterCity();
    Player.Tap("UIHud", "WorkerBg");
    PlayUntil([&] { return Player.IsShown("UIWorkerGlobalAllot"); }, 10);
    PlayFor(0.6);
    EXPECT_EQ(Player.Text("UIWorkerGlobalAllot", "titleBg/Title"),
              base::Concat("Workers: ", std::to_string(WorkerMgr::I().GetAllWorkerNum())));
    EXPECT_TRUE(Player.IsVisible("UIWorkerGlobalAllot", "SatisfyPage/Mood"));
    Screenshot("worker-system-mood");

    Player.Tap("UIWorkerGlobalAllot", "Tabs/Allot");
    PlayFor(0.6);
    const auto free = [] { return WorkerMgr::I().GetAllFreeWorkerId().size(); };
    const std::size_t freeBefore = free();
    EXPECT_EQ(Player.Text("UIWorkerGlobalAllot", "Counts/Rest/Num"), std::to_string(freeBefore));
    Screenshot("worker-system-jobs");

    // The sandbox proposes free workers for empty places only, so it is applied without the preview.
    Player.Tap("UIWorkerGlobalAllot", "BtnBg/SurBtn");
    PlayUntil([&] { return free() < freeBefore; }, 10);
    PlayFor(0.6);
    EXPECT_FALSE(Player.IsShown("UIPopAllotPreView"));
    EXPECT_EQ(Player.Text("UIWorkerGlobalAllot", "Counts/Rest/Num"), std::to_string(free()));
    Screenshot("worker-system-filled");
    Player.Tap("UIWorkerGlobalAllot", "titleBg/CloseBtn");
    PlayUntil([&] { return !Player.IsShown("UIWorkerGlobalAllot"); }, 10);

    Player.Tap("UIHud", "ScheduleBg");
    PlayUntil([&] { return Player.IsShown("UIWorkerSchedule"); }, 10);
    PlayFor(0.6);
    EXPECT_NE(Player.Text("UIWorkerSchedule", "Part0/TextName"), "");
    Screenshot("worker-schedule");
}

} // namespace
} // namespace test
