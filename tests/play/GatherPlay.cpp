/*
 * Drives gathering and rescue in a running city against a sandbox server, checking both what the
 * player sees and what the server is told. The gather tests first wait for the points to load,
 * find a group by its config id, tap one of its points and work the UIGather window that opens.
 * The last test goes through the bubbles over single units instead. Results are read from the
 * client's managers, the HUD's wood count and the server's received messages. Since these change
 * at different moments, the tests wait on conditions with a limit and record baselines before the
 * first tap.
 */
#include "actors/actor/QELActor.h"
#include "config/tables/city.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "game/city/area/AreaDrawingMgr.h"
#include "game/city/area/AreaRenderContour.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/gather/CityGatherMgr.h"
#include "game/city/gather/RCityGather.h"
#include "game/city/gather/UIGather.h"
#include "game/city/rescue/RCityInteraction.h"
#include "game/hud/reward/FlyIconMgr.h"
#include "game/hud/reward/UIFlyIcon.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/kit/widget/UnifyWidgetRoot.h"
#include "protocol/messages/city.h"
#include "sandbox/game/Session.h"
#include "script/camera/CameraMgr.h"
#include "support/play/CityPlayTest.h"
#include "ui/window/WndMgr.h"

#include <algorithm>

namespace test {
namespace {

using Q7::ScriptGame::UnifyWidgetMgr;
using Q7::ScriptGame::City::CityEntityMgr;
using Q7::ScriptGame::City::CityGatherMgr;
using Q7::ScriptGame::City::LCityEntity;
using Q7::ScriptGame::City::RCityEntity;
using Q7::ScriptGame::City::RCityGather;
using Q7::ScriptGame::City::RCityInteraction;
using Q7::ScriptGame::City::UIGather;
using Q7::ScriptGame::FlyIcon::FlyIconMgr;
using Q7::ScriptGame::FlyIcon::UIFlyIcon;

// Rows of the sample city's tables.
constexpr int kDriftwood = 13121001;
// Only checked against the treasure that was found; the unit itself is looked up by its type.
constexpr int kTreasure = 13131001;

/// The city at work: the player sends workers to the flotsam, a treasure and a castaway, through the taps that a
/// player makes, and watches what comes home.
class GatherPlay : public CityPlayTest
{
protected:
    /// Boots and plays until the HUD shows over a city whose gather points have loaded.
    void EnterCityWithItsGatherPoints()
    {
        Boot();
        PlayUntil([&] { return IsInCity() && Player.IsShown("UIHud"); }, 120);
        // The group ids can be known before the points have scene objects. The tests aim their
        // taps at the position of such an object, so tapping earlier would go through a null
        // pointer.
        PlayUntil([] { return !CityGatherMgr::I().GetGatherGroupIds().empty() && AllPointsLoaded(); }, 30);
        PlayFor(2);
    }

    /// As `PlayUntil`, in frames of a fifth of a second: the crew's long work needs no finer steps.
    void PlayLongUntil(const std::function<bool()>& condition, double limit)
    {
        constexpr float kLongFrame = 0.2F;
        // The limit counts played time, not wall time: 300 allows about 1500 frames. The condition
        // is tested before each frame, so one that already holds plays nothing.
        for (double played = 0; !condition(); played += kLongFrame) {
            if (played > limit) {
                throw std::runtime_error("the crew did not finish in time");
            }
            PlayFrame(kLongFrame);
        }
    }

    static bool AllPointsLoaded()
    {
        const auto points = CityEntityMgr::I().AllRCityGather();
        // The check for an empty list is needed because all_of is true for no elements, which
        // would report the points as loaded before any had arrived.
        return !points.empty() && std::ranges::all_of(points, [](const base::Ptr<RCityEntity>& point) {
            return point->SceneObject() != nullptr;
        });
    }

    /// The gather group of a kind, 0 when the sea holds none.
    static int64_t GroupOfKind(int32_t kind)
    {
        // With several groups of the kind, the first one listed wins. Callers assert that the
        // result is not 0 before they use it.
        for (const int64_t group : CityGatherMgr::I().GetGatherGroupIds()) {
            if (CityGatherMgr::I().GetGatherGroupCfgId(group) == kind) {
                return group;
            }
        }
        return 0;
    }

    // Looks the points up anew on each call, so the result shrinks as points are used up, and an
    // empty one is how the tests know that the patch is finished. Calling front() on it needs at
    // least one point left.
    static std::vector<base::Ptr<RCityEntity>> PointsOf(int64_t group)
    {
        return CityEntityMgr::I().AllRCityGather(
            std::function<bool(const RCityEntity&)>([group](const RCityEntity& point) {
                return CityGatherMgr::I().GetGatherGroupIdByChildId(point.ID()) == group;
            }));
    }

    // Joins all digits of a text and drops the rest: "1,250" gives 1250, but "04:10" gives 410, so
    // a time read this way is not a number of seconds. A text without digits gives -1, which no
    // real count can be.
    static int64_t Count(const std::string& text)
    {
        std::string digits;
        std::ranges::copy_if(text, std::back_inserter(digits), [](char c) { return c >= '0' && c <= '9'; });
        return digits.empty() ? -1 : std::stoll(digits);
    }

    // Reads the figure on the HUD, so a change shows here only once the HUD has drawn it.
    int64_t Wood() const { return Count(Player.Text("UIHud", "WoodCount")); }

    static bool Flying()
    {
        // A fly icon window may be listed without being in flight, so the list's size would not
        // do.
        return std::ranges::any_of(FlyIconMgr::I().FlyIcons(),
                                   [](const base::Ptr<UIFlyIcon>& window) { return window->IsPlaying; });
    }

    /// The gather groups' bubbles on the widget canvas.
    static int GatherBubbles()
    {
        // Looks only at direct children of the middle layer. Inactive bubbles are left out, and
        // whatever follows the prefix in a name is ignored.
        const base::Ref<engine::Node> canvas = UnifyWidgetMgr::I().Driver()->UIRoot()->GoMiddle;
        int shown = 0;
        for (const base::Ptr<engine::Node>& child : canvas->Children()) {
            shown += child->ActiveSelf() && child->Name.starts_with("WidgetProgressTxtLockStyle02") ? 1 : 0;
        }
        return shown;
    }

    /// Taps the icon bubble that an interaction unit shows over the sea.
    void TapBubbleOf(const base::Ptr<RCityEntity>& unit)
    {
        // A failed assertion here leaves only this helper; the test that called it runs on. The
        // bubble's id is read again on each check, so one that is assigned late is still found.
        const base::Ptr<LCityEntity> logic = CityEntityMgr::I().OneLCityEntity(unit->ID());
        ASSERT_TRUE(logic);
        PlayUntil([&] { return UnifyWidgetMgr::I().GetBubbleGameObject(logic->BubbleId()) != nullptr; }, 10);
        Player.Tap(UnifyWidgetMgr::I().GetBubbleGameObject(logic->BubbleId())->Find("Root/Bg"));
    }
};

TEST_F(GatherPlay, ATappedPointOpensItsGroupAndAFullCrewBringsTheWoodHomeUntilThePointsAreGone)
{
    EnterCityWithItsGatherPoints();
    const int64_t group = GroupOfKind(kDriftwood);
    ASSERT_NE(group, 0);
    const std::vector<base::Ptr<RCityEntity>> points = PointsOf(group);
    // The later waits for three gathering workers and three arrivals rest on this number.
    ASSERT_EQ(points.size(), 3U);
    const int64_t before = Wood();

    Player.Thumb.Tap(ScreenOf(points.front()->SceneObject()->Position()));
    Player.WaitFor("UIGather");
    const base::Ptr<UIGather> window = QEL::UI::WndMgr::Get<UIGather>();
    EXPECT_EQ(window->GroupId(), group);
    PlayFor(1.5);
    // The camera has come to the group, whose outline shows round its points.
    base::Rect area;
    ASSERT_TRUE(CityGatherMgr::I().GetGroupGatherRect(group, area));
    const base::Vector3 lookAt = Q7::ScriptCore::CameraMgr::I().GetLookAtPos();
    // The group's rectangle lies flat on the sea, so its y is the world's z. Looking at x 10, z 20
    // with the centre at 10.3, 20.4 is a distance of 0.5, which passes.
    EXPECT_LT(base::Vector2(lookAt.x - area.Center().x, lookAt.z - area.Center().y).Magnitude(), 1.F);
    const auto contour = Q7::ScriptGame::City::AreaDrawingMgr::I().Get<Q7::ScriptGame::City::AreaRenderContour>(
        CityGatherMgr::FocusContourName);
    ASSERT_TRUE(contour);
    EXPECT_TRUE(contour->IsActive);
    Screenshot("gather-window");

    Player.Tap("UIGather", "Root/Content/Gather/BtnCollection");
    PlayUntil([&] { return window->GatheringWorkers().size() == 3; }, 10);
    PlayFor(0.5);
    Screenshot("gather-window-full");
    // The window closes without a further tap once the crew is full.
    PlayUntil([&] { return !Player.IsShown("UIGather"); }, 10);

    // Each worker that reaches its point tells the server at which group it stands.
    PlayUntil([&] { return Server.Received<cspb::WorkerArriveGatherReq>().size() >= 3; }, 120);
    for (const auto& arrival : Server.Received<cspb::WorkerArriveGatherReq>()) {
        EXPECT_EQ(arrival->gatherID, group);
    }
    PlayUntil([&] { return Wood() > before; }, 120);
    Screenshot("gather-under-way");
    PlayLongUntil([&] { return PointsOf(group).empty(); }, 300);
    PlayFor(1);
    // The exact sum catches wood that is lost as well as wood that is counted twice. The reconnect
    // test expects the same 450.
    EXPECT_EQ(Wood(), before + 450);
    EXPECT_FALSE(CityGatherMgr::I().GetGatherIdsByGroup(group));
    Screenshot("gather-done");
}

TEST_F(GatherPlay, TwoTapsOnThePlusBeforeTheServerAnswersSendTwoDifferentWorkers)
{
    EnterCityWithItsGatherPoints();
    const int64_t group = GroupOfKind(kDriftwood);
    ASSERT_NE(group, 0);
    Player.Thumb.Tap(ScreenOf(PointsOf(group).front()->SceneObject()->Position()));
    Player.WaitFor("UIGather");
    const base::Ptr<UIGather> window = QEL::UI::WndMgr::Get<UIGather>();
    PlayFor(1);

    // The server hears the two taps only after both.
    Server.SetFaults({.IsStalled = true});
    // The stall must begin before the first tap and end after both. Otherwise an answer could come
    // in between, and the second tap would no longer have to pass over a worker who is still only
    // being appended.
    Player.Tap("UIGather", "Root/Content/Assign/BtnAdd");
    Player.Tap("UIGather", "Root/Content/Assign/BtnAdd");
    ASSERT_EQ(window->AppendingWorkers().size(), 2U);
    EXPECT_NE(window->AppendingWorkers().front(), window->AppendingWorkers().back());
    // Default faults lift the stall; without this the wait below would run out.
    Server.SetFaults({});

    PlayUntil([&] { return window->GatheringWorkers().size() == 2; }, 10);
    EXPECT_NE(window->GatheringWorkers().front(), window->GatheringWorkers().back());
    EXPECT_EQ(Player.Text("UIGather", "Root/Content/Assign/LabWorkerNum"), "2");
}

TEST_F(GatherPlay, TheTimeThatTheWindowForeseesShrinksWithEachWorkerSentOut)
{
    EnterCityWithItsGatherPoints();
    const int64_t group = GroupOfKind(kDriftwood);
    ASSERT_NE(group, 0);
    Player.Thumb.Tap(ScreenOf(PointsOf(group).front()->SceneObject()->Position()));
    Player.WaitFor("UIGather");
    const base::Ptr<UIGather> window = QEL::UI::WndMgr::Get<UIGather>();
    PlayFor(1);

    std::vector<std::string> foreseen;
    for (std::size_t crew = 1; crew <= 2; ++crew) {
        Player.Tap("UIGather", "Root/Content/Assign/BtnAdd");
        // The time is read only when the window counts exactly this crew, so each text belongs to
        // a known number of workers.
        PlayUntil([&] { return window->GatheringWorkers().size() == crew && Player.IsVisible("UIGather", "LabTime"); },
                  10);
        PlayFor(0.5);
        foreseen.push_back(Player.Text("UIGather", "LabTime"));
        Screenshot(base::Concat("gather-time-", crew));
    }
    // One worker needs minutes for the whole patch, two about half of that.
    EXPECT_NE(foreseen[0], foreseen[1]);
    // Also fails for a text without digits, which counts as -1.
    EXPECT_GE(Count(foreseen[0]), 2) << foreseen[0];
}

TEST_F(GatherPlay, AfterAReconnectTheCrewGathersOnUnderOneBubbleAndThePointsStayInTheSea)
{
    EnterCityWithItsGatherPoints();
    const int64_t group = GroupOfKind(kDriftwood);
    ASSERT_NE(group, 0);
    const int64_t before = Wood();
    Player.Thumb.Tap(ScreenOf(PointsOf(group).front()->SceneObject()->Position()));
    Player.WaitFor("UIGather");
    Player.Tap("UIGather", "Root/Content/Gather/BtnCollection");
    PlayUntil([&] { return !Player.IsShown("UIGather"); }, 10);
    // The first wood shows that the crew is at work before the connection is cut.
    PlayUntil([&] { return Wood() > before; }, 120);

    Server.ForEachSession([](sandbox::Session& session) { session.Close(); });
    PlayUntil([&] { return Log.Count("FlowController: ReConnectFlow, code: Success") == 1; }, 60);
    PlayFor(2);
    // The points came back under a living group root, and the group has one bubble.
    const base::Ref<engine::Node> root = CityGatherMgr::I().GetGatherGroupRoot(group);
    ASSERT_TRUE(root);
    for (const base::Ptr<RCityEntity>& point : PointsOf(group)) {
        ASSERT_TRUE(point->SceneObject());
        EXPECT_TRUE(point->SceneObject()->IsChildOf(root));
    }
    // A bubble left over from before the break would make this two.
    EXPECT_EQ(GatherBubbles(), 1);
    Screenshot("gather-after-reconnect");

    PlayUntil([&] { return PointsOf(group).empty(); }, 300);
    PlayFor(1);
    EXPECT_EQ(Wood(), before + 450);
    EXPECT_EQ(GatherBubbles(), 0);
}

TEST_F(GatherPlay, ATreasureFliesItsRewardsHomeAndARescuedCastawayStaysAsAWorker)
{
    EnterCityWithItsGatherPoints();
    const auto& types = XCfg::CityUnitType::I();
    PlayUntil(
        [&] {
            return !CityEntityMgr::I().AllRCityEntity(types.Treasure()).empty() &&
                   !CityEntityMgr::I().AllRCityEntity(types.Refugee()).empty();
        },
        30);
    const base::Ptr<RCityEntity> treasure = CityEntityMgr::I().AllRCityEntity(types.Treasure()).front();
    const base::Ptr<RCityEntity> castaway = CityEntityMgr::I().AllRCityEntity(types.Refugee()).front();
    EXPECT_EQ(treasure->CfgID(), kTreasure);
    // The ids are kept because both units leave the city, and their absence is checked by looking
    // up the id.
    const int64_t treasureId = treasure->ID();
    const int64_t castawayId = castaway->ID();
    const base::Ptr<cspb::CityUnitInfo> castawayRecord = CityEntityMgr::I().OneLCityEntity(castawayId)->UnitInfo;
    ASSERT_TRUE(castawayRecord->property->refugee);
    ASSERT_EQ(castawayRecord->property->refugee->refugees.size(), 1U);
    const int64_t newcomer = castawayRecord->property->refugee->refugees.front()->workerUnitID;
    const size_t workers = CityEntityMgr::I().AllLCityWorker().size();
    Screenshot("sea-spots");

    TapBubbleOf(treasure);
    PlayUntil([&] { return Flying(); }, 120);
    // The two short waits picture the same flight early and then further on.
    PlayFor(0.1);
    Screenshot("treasure-rewards-burst");
    PlayFor(0.5);
    Screenshot("treasure-rewards-flying");
    PlayUntil([&] { return !CityEntityMgr::I().OneLCityEntity(treasureId); }, 20);

    TapBubbleOf(castaway);
    PlayUntil([&] { return !CityEntityMgr::I().OneLCityEntity(castawayId); }, 120);
    PlayFor(1);
    // The castaway's stand-in on the raft became one of the city's workers, who stays after the raft is gone.
    EXPECT_EQ(CityEntityMgr::I().AllLCityWorker().size(), workers);
    // Found under the id that the raft's record gave before the rescue: the same worker, not a new
    // one in its place.
    const base::Ptr<LCityEntity> joined = CityEntityMgr::I().OneLCityEntity(newcomer);
    ASSERT_TRUE(joined);
    EXPECT_FALSE(joined->UnitInfo->IsClientUnit);
    EXPECT_TRUE(CityEntityMgr::I().OneRCityEntity(newcomer));
    Screenshot("castaway-joined");
}

} // namespace
} // namespace test
