/*
 * Tests the canteen in the city hall at two levels. CanteenContent lays the queues out from the
 * baked configuration and checks that the places fall on the hall's boards. CanteenDisplays builds
 * a small world with a camera, widgets and a moving server clock, and watches the bubbles and
 * floating numbers. There a test starts the canteen first, then initialises BuildingModule and
 * switches it on; meals, taps, notices and workers arriving or leaving then decide what is shown.
 * The managers are singletons, so TearDown has to stop them again.
 */
#include "FakeCity.h"

#include "config/tables/assets.h"
#include "config/tables/buildings.h"
#include "core/events/EventMgr.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/singleton/SingletonConfig.h"
#include "core/time/TimeUtil.h"
#include "engine/host/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/text/Text.h"
#include "game/RegisterTypes.h"
#include "game/city/block/BlockRectConf.h"
#include "game/city/block/CityBlockConfigMgr.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/WidgetCamera.h"
#include "game/kit/widget/WidgetModelAdapter.h"
#include "game/kit/widget/WidgetRgsConf.h"
#include "game/management/BuildWorkerInteractionMgr.h"
#include "game/management/BuildingModule.h"
#include "game/management/CanteenConfig.h"
#include "game/management/CityCanteenBubbleCtr.h"
#include "game/management/CityCanteenMgr.h"
#include "game/management/CityCanteenPlace.h"
#include "game/management/LRationCenterMgr.h"
#include "game/storm/UIStormGameFloatText.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/asset.h"
#include "protocol/messages/city.h"
#include "script/common/IncrementalIdGenerator.h"
#include "script/settings/ClientConfig.h"
#include "support/game/KeptWidgetCamera.h"
#include "support/game/OwnedAssets.h"
#include "support/ui/ViewChecks.h"
#include "support/ui/WindowTest.h"
#include "tablebaker/TableStep.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace Q7::ScriptGame {
namespace {

using testing::ElementsAre;

constexpr std::int64_t kHallId = 5;
const std::string kClockKey = "CanteenDisplays";

class CanteenContent : public test::WindowTest
{};

TEST_F(CanteenContent, TheLinesStandOnTheHallsBoardsAndTheDoorOutsideTheFloor)
{
    RegisterTypes();
    StartUi("", {"city", "management", "config"},
            [](baker::Baker& baker) { baker.AddStep(std::make_unique<baker::TableStep>()); });
    City::CityBlockConfigMgr::I().Init();
    const Ptr<City::BlockRectConf> hall =
        City::CityBlockConfigMgr::I().GetBuildingBlock(XCfg::BuildingIDType::CityHall);
    ASSERT_TRUE(hall);
    const Ptr<CanteenConfig> config = SingletonConfig<CanteenConfig>::I();
    ASSERT_TRUE(config);
    CityCanteenPlace place;
    // The area starts at the origin, so the positions the place returns can be used directly as
    // cells of the hall's block.
    const RectInt area{0, 0, hall->Width(), hall->Height()};
    place.Init(*config, area);

    // The floor, turned as the place turns it: a turn by 270 degrees takes (x, y) to (w - 1 - y, x).
    std::set<std::pair<int, int>> floor;
    // In a hall 12 wide, for example, cell (2, 3) becomes (12 - 1 - 3, 2) = (8, 2).
    for (const Vector2Int cell : config->MealArea) {
        floor.emplace(hall->Width() - 1 - cell.y, cell.x);
    }
    const auto standsOnBoards = [&](Vector3 point) {
        // Rounding down, where a plain cast would cut towards zero, keeps a point at -0.5 in cell
        // -1 and so off the floor instead of in cell 0.
        const int x = static_cast<int>(std::floor(point.x));
        const int z = static_cast<int>(std::floor(point.z));
        return floor.contains({x, z}) && City::IsBoardInfo(hall->At(x, z));
    };
    ASSERT_GE(place.GetQueueCount(), 2);
    for (int q = 0; q < place.GetQueueCount(); ++q) {
        for (int p = 0; p < place.GetQueueMaxLen(); ++p) {
            EXPECT_TRUE(standsOnBoards(place.GetCanteenSeatPos(q, p))) << q << ", " << p;
        }
        for (int t = 0; t < place.GetTicketMaxLen(); ++t) {
            EXPECT_TRUE(standsOnBoards(place.GetCanteenTicketPos(q, t))) << q << ", ticket " << t;
        }
    }
    const Vector2Int door = place.DoorCell();
    // The door cell is already turned, so it is compared with the turned floor as it stands. It
    // must lie off the floor and still be a cell that can be walked on.
    EXPECT_FALSE(floor.contains({door.x, door.y}));
    EXPECT_TRUE(City::IsMovableInfo(hall->At(door.x, door.y)));
    EXPECT_LT(config->minDelayMs, config->maxDelayMs);
    City::CityBlockConfigMgr::I().DeInit();
}

/// The canteen's bubbles and numbers over a small world, with the city hall's footprint at the origin.
class CanteenDisplays : public test::WindowTest
{
protected:
    void SetUp() override
    {
        Screen::SetSize(443, 960);
        RegisterTypes();
        cspb::RegisterTypes();
        StartUi("", {"kit", "engine", "hud", "management", "storm", "exploration", "design", "config"},
                [](baker::Baker& baker) { baker.AddStep(std::make_unique<baker::TableStep>()); });
        WorldCamera->GetNode()->SetPosition({6, 20, -14});
        // The camera looks at (6, 0, 6), the middle of the 12 by 12 hall that StartCanteen lays
        // out.
        WorldCamera->GetNode()->LookAt({6, 0, 6});
        // The camera and its height are handed over as functions, so they are asked for afresh at
        // each use.
        WidgetCamera::Install({[this] { return static_cast<bool>(WorldCamera); }, [this] { return WorldCamera; },
                               [] { return Vector2(5, 25); }, [this] { return WorldCamera->GetNode()->Position().y; }});
        const Ptr<ClientConfig> config = New<ClientConfig>();
        config->WidgetCfg.ScaleCurve = Curve::Linear(0, 1, 1, 0.5f);
        SingletonConfig<ClientConfig>::Set(config);
        UnifyWidgetMgr::I().Init();
        WidgetRgsConf::Register();
        WidgetModelAdapter::I().Init();
        UnifyWidgetMgr::I().CutCategory(WidgetCategory::City);

        PlayerAssetMgr::I().Init();
        test::OwnAssets({{XCfg::RssIDType::RssIDFood, 50}});
        Ptr<cspb::DistributionCenterInfo> ration = New<cspb::DistributionCenterInfo>();
        ration->adjustCfgID = 2;
        LRationCenterMgr::I().Init(ration, nullptr);
        test::AllowError("MessageSendFailed");
        // The server's clock moves on with the frames.
        FrameUpdateRegistry::I().RegisterUpdate(kClockKey, [](float dt) { GameTime::I().Update(dt); });
    }

    void TearDown() override
    {
        // The clock goes first, under the key it was registered with, and the rest in reverse
        // order of starting: the building module before the canteen it shows, and the widget
        // manager after those that use it.
        FrameUpdateRegistry::I().UnregisterUpdate(kClockKey);
        BuildingModule::I().DeInit();
        CityCanteenMgr::I().DeInit();
        LRationCenterMgr::I().DeInit();
        PlayerAssetMgr::I().DeInit();
        WidgetModelAdapter::I().DeInit();
        UnifyWidgetMgr::I().DeInit();
        WindowTest::TearDown();
    }

    /// The canteen as a log-in finds it, laid out in a hall at the origin.
    static void StartCanteen(const Ptr<cspb::WorkerEatingInfo>& meal)
    {
        // A null meal stands for a log-in with no meal under way. The canteen has to be
        // initialised before its place is laid out.
        CityCanteenMgr::I().Init(meal);
        CityCanteenMgr::I().CanteenPlace().Init(*SingletonConfig<CanteenConfig>::I(), {0, 0, 12, 12});
    }

    /// Plays until the bubble that `bubble` names is open and has its picture, which is a load: a slow machine's
    /// comes frames later.
    void RunUntilShown(const std::function<std::int64_t()>& bubble)
    {
        // The bubble is passed as a function because its id may not be settled yet; it is asked
        // again on each check until the wait of 5 runs out.
        RunUntil([&] { return static_cast<bool>(UnifyWidgetMgr::I().GetBubbleGameObject(bubble())); }, 5);
    }

    static Ptr<cspb::WorkerEatingInfo> ManualMeal(std::int32_t portions)
    {
        Ptr<cspb::WorkerEatingInfo> meal = New<cspb::WorkerEatingInfo>();
        meal->hungryCnt = portions;
        meal->adjustCfgID = 2;
        return meal;
    }

    static std::vector<std::string> FloatingTexts()
    {
        std::vector<std::string> texts;
        // While the layer is not open the list is simply empty, so a caller cannot tell that from
        // a layer without running texts.
        if (const Ptr<UIStormGameFloatText> layer = WndMgr::Get<UIStormGameFloatText>()) {
            for (const Ref<Node>& node : layer->RunningTexts()) {
                texts.push_back(node->Find("Text")->GetComponent<Text>()->GetText());
            }
        }
        return texts;
    }
};

TEST_F(CanteenDisplays, ALogInDuringAMealShowsThePutFoodBubbleAndEachTapServesOne)
{
    StartCanteen(ManualMeal(2));
    BuildingModule::I().Init();
    BuildingModule::I().SetActive(true);
    RunFor(0.5);
    CityCanteenMgr& canteen = CityCanteenMgr::I();
    RunUntilShown([&] { return canteen.PutFoodBubbleId(); });
    const std::int64_t bubble = canteen.PutFoodBubbleId();
    ASSERT_TRUE(UnifyWidgetMgr::I().IsOpened(bubble));
    Screenshot("canteen-put-food");

    Player.Tap(UnifyWidgetMgr::I().GetBubbleGameObject(bubble)->Find("Root/Bg"));
    EXPECT_EQ(canteen.FoodNumMax(), 1);
    // Each portion floats up as the ration's cost, in red.
    EXPECT_THAT(FloatingTexts(), ElementsAre("<color=#f75059>-2</color>"));
    // One of two portions is still to be served, so the bubble must outlast the first tap; the
    // second serves the last one and closes it.
    RunFor(0.6);
    EXPECT_TRUE(UnifyWidgetMgr::I().IsOpened(bubble));
    Screenshot("canteen-served");

    Player.Tap(UnifyWidgetMgr::I().GetBubbleGameObject(bubble)->Find("Root/Bg"));
    RunFor(0.2);
    EXPECT_EQ(canteen.FoodNumMax(), 2);
    EXPECT_FALSE(UnifyWidgetMgr::I().IsOpened(bubble));

    // The numbers go after three seconds.
    RunFor(3.2);
    EXPECT_TRUE(FloatingTexts().empty());
}

TEST_F(CanteenDisplays, AChangeWhileTheBubbleOpensOpensNoSecondOne)
{
    StartCanteen(ManualMeal(3));
    BuildingModule::I().Init();
    // This id serves as a mark: a bubble that takes its id from the generator later on gets a
    // higher one. The two changes that follow come while the first bubble is still opening.
    const std::int64_t before = IncrementalIdGenerator::I().GenId();
    BuildingModule::I().SetActive(true);
    BuildingModule::I().CanteenBubbleCtr()->ChangeBubble();
    BuildingModule::I().CanteenBubbleCtr()->ChangeBubble();
    RunFor(0.5);
    RunUntilShown([] { return CityCanteenMgr::I().PutFoodBubbleId(); });
    const std::int64_t bubble = CityCanteenMgr::I().PutFoodBubbleId();
    ASSERT_TRUE(UnifyWidgetMgr::I().IsOpened(bubble));

    Ptr<cspb::WorkerEatingEndNtf> end = New<cspb::WorkerEatingEndNtf>();
    MessageMgr::HandleMessage(end);
    RunFor(0.5);
    // The canteen remembers a single bubble id, so a second bubble would stay open unseen after
    // the meal's end. The loop therefore tries the ids after the mark and two past the known
    // bubble: with a mark of 10 and a bubble of 11, it tries 11, 12 and 13.
    for (std::int64_t id = before + 1; id <= bubble + 2; ++id) {
        EXPECT_FALSE(UnifyWidgetMgr::I().IsOpened(id)) << id;
    }
}

TEST_F(CanteenDisplays, TheCookingBubbleAndItsNumbersFollowTheCookHouseAcrossADeactivation)
{
    FakeCity city;
    city.Add(kHallId, XCfg::BuildingIDType::CityHall, 1);
    Ptr<cspb::DistributionCenterCookInfoNtf> cook = New<cspb::DistributionCenterCookInfoNtf>();
    // The time is in milliseconds, so this lies ten minutes ahead, well beyond the length of the
    // test.
    cook->lastCookTs = TimeUtil::GetUtcTime() + 600'000;
    cook->speed = 8;
    MessageMgr::HandleMessage(cook);
    StartCanteen(nullptr);
    BuildingModule::I().Init();
    BuildingModule::I().SetActive(true);
    // Switching off and on again must not leave the displays reacting twice. The single +8
    // expected below would otherwise have company.
    BuildingModule::I().SetActive(false);
    BuildingModule::I().SetActive(true);
    CityCanteenMgr& canteen = CityCanteenMgr::I();

    BuildWorkerInteractionMgr::I().RequestArriveBuild(kHallId, 1);
    RunFor(0.5);
    RunUntilShown([&] { return canteen.CookBubbleId(); });
    ASSERT_TRUE(UnifyWidgetMgr::I().IsOpened(canteen.CookBubbleId()));
    Screenshot("canteen-cooking");
    RunFor(10);
    EXPECT_THAT(FloatingTexts(), ElementsAre("<color=#4adc96>+8</color>"));

    BuildWorkerInteractionMgr::I().RequestLeaveBuild(kHallId, 1);
    RunFor(0.5);
    EXPECT_FALSE(UnifyWidgetMgr::I().IsOpened(canteen.CookBubbleId()));

    // Switched off with the city, they show nothing more.
    BuildingModule::I().SetActive(false);
    // Numbers last three seconds, so this wait clears the earlier ones; a text found at the end
    // could only come from worker 2's arrival after the switch-off.
    RunFor(3.2);
    BuildWorkerInteractionMgr::I().RequestArriveBuild(kHallId, 2);
    RunFor(10.5);
    EXPECT_TRUE(FloatingTexts().empty());
    // The list of workers inside lives in a singleton, so the hall is emptied again before the
    // test ends.
    BuildWorkerInteractionMgr::I().RequestLeaveBuild(kHallId, 2);
}

} // namespace
} // namespace Q7::ScriptGame
