/*
 * Checks the small texts that float up from a point on the screen, and the boxes that explain an
 * item next to a target. Floating tips are first queued with a start time; an update then moves a
 * limited number of them into running panels, which rise, end and return to a cache. The tests
 * advance that update by hand, together with the engine's frame, so they decide exactly how much
 * time a tip sees. The boxes are placed against two targets, one in the middle and one near a
 * corner.
 */
#include "config/tables/assets.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/RegisterTypes.h"
#include "game/hud/tips/ResFloatTipsMgr.h"
#include "game/hud/tips/UIResFloatTipsContainers.h"
#include "game/hud/tips/UIResFloatTipsWnd.h"
#include "game/hud/tips/UITips.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/messages/asset.h"
#include "support/core/CoreTest.h"
#include "support/ui/WindowTest.h"
#include "tablebaker/TableStep.h"

namespace Q7::ScriptGame {
namespace {

// Low has its centre 40 units from the left edge and is 120 wide, so it reaches 20 units past the
// screen. A box lined up with it has to be pushed back in, whereas Middle leaves room on all
// sides.
constexpr const char* kContent = R"(
template Targets:
  use: Overlay
  /Low: {use: Box, anchor: bottom-left, pivot: center, size: [120, 80], pos: [40, 60]}
  /Middle: {use: Box, anchor: center, pivot: center, size: [120, 80]}
)";

// Loads synchronously, because the test looks up its nodes right after opening it.
struct UITargets : UIWnd
{
    UITargets()
    {
        assetPath = "Targets";
        SyncLoad = true;
    }
};

/// Floating tips with the tuning of a new settings asset: 15 s, five at a place, twenty at once.
class Tips : public test::WindowTest
{
protected:
    void SetUp() override
    {
        RegisterTypes();
        test::SetTexts({{"LC_MENU_rss_owned", "Owned:"}, {"LC_RSS_WOOD", "Wood"}, {"LC_RSS_WOOD_DESC", "Builds."}});
        StartUi(kContent, {"hud", "kit", "design", "config"},
                [](baker::Baker& baker) { baker.AddStep(std::make_unique<baker::TableStep>()); });
        // A new settings object takes the place of whatever the tables hold, so the numbers in the
        // tests depend only on its defaults. It is set before the manager starts.
        SingletonConfig<ResFloatTipsConfig>::Set(New<ResFloatTipsConfig>());
        PlayerAssetMgr::I().Init();
        ResFloatTipsMgr::I().Init();
    }

    void TearDown() override
    {
        // The manager stops before its settings are taken away.
        ResFloatTipsMgr::I().DeInit();
        SingletonConfig<ResFloatTipsConfig>::Set(nullptr);
        PlayerAssetMgr::I().DeInit();
        WindowTest::TearDown();
    }

    /// A frame of the tips' own clock.
    void Frame(float seconds = kFrame)
    {
        Step(seconds);
        // The step moves the engine and this call moves the tips, both by the same seconds.
        ResFloatTipsMgr::I().Update(seconds);
    }

    // Queues a tip with the wood picture. Nothing runs until the next update, which is what lets a
    // test look at the waiting list first.
    static void At(float x, float y, const std::string& text = "+5")
    {
        ResFloatTipsMgr::I().ShowResFloatTipsByScreenPos(Vector3(x, y, 0), text,
                                                         XCfg::Rss::I().Get(XCfg::RssIDType::RssIDWood)->Displaykey);
    }

    // Start times as milliseconds after the given moment, in queue order. Only tips that no update
    // has picked up yet are listed.
    static std::vector<std::int64_t> StartsAfter(std::int64_t now)
    {
        std::vector<std::int64_t> starts;
        for (const ResFloatTipsData& waiting : ResFloatTipsMgr::I().WaitingTips()) {
            starts.push_back(waiting.StartTime - now);
        }
        return starts;
    }

    // An index past the running tips throws instead of handing out an invalid panel.
    static Ptr<UIResFloatTipsNormalContainer> Running(std::size_t index)
    {
        return ResFloatTipsMgr::I().RunningTips().at(index).As<UIResFloatTipsNormalContainer>();
    }
};

TEST_F(Tips, TipsAtOnePlaceAreSpacedAndACrowdedPlaceHurries)
{
    const std::int64_t now = GameTime::I().LocalTime();
    for (int tip = 0; tip < 5; ++tip) {
        At(400, 900);
    }
    // Each tip at the same place starts 3000 ms after the one before, which is 15 s shared by
    // five. The first difference can be exactly 0 because no frame passes between reading the
    // clock and queueing.
    EXPECT_EQ(StartsAfter(now), (std::vector<std::int64_t>{0, 3000, 6000, 9000, 12000}));

    Frame();
    ASSERT_EQ(ResFloatTipsMgr::I().RunningTips().size(), 5U);
    for (std::size_t tip = 0; tip < 5; ++tip) {
        // Five at one place is still within the limit, so they keep their normal speed.
        EXPECT_FLOAT_EQ(Running(tip)->SpeedRate(), 1);
    }
    // A sixth at the same place hurries the five; 51 units away is another place.
    At(400, 949);
    Frame();
    ASSERT_EQ(ResFloatTipsMgr::I().RunningTips().size(), 6U);
    for (std::size_t tip = 0; tip < 5; ++tip) {
        EXPECT_FLOAT_EQ(Running(tip)->SpeedRate(), 2);
    }
    // Only the tips that were there before speed up; the newcomer runs at the normal rate.
    EXPECT_FLOAT_EQ(Running(5)->SpeedRate(), 1);

    ResFloatTipsData a;
    ResFloatTipsData b;
    // The limit is inclusive: a distance of 50 is still the same place, 51 is not.
    b.StartPos = Vector3(50, 0, 0);
    EXPECT_TRUE(ResFloatTipsMgr::CheckFloatTipsInSavePos(a, b));
    b.StartPos = Vector3(51, 0, 0);
    EXPECT_FALSE(ResFloatTipsMgr::CheckFloatTipsInSavePos(a, b));
}

TEST_F(Tips, AtMostFiveStartInAFrameAndTwentyRunAtOnce)
{
    for (int tip = 0; tip < 25; ++tip) {
        // Keeps any two tips more than 50 units apart, so that no place gets crowded: neighbours
        // differ by at least 180 in height, and tips at the same height, five apart in the count,
        // by 150 in width.
        At(20.0f + 30.0f * static_cast<float>(tip), 300.0f + 60.0f * static_cast<float>(tip % 5) * 3);
    }
    std::vector<std::size_t> running;
    for (int frame = 0; frame < 6; ++frame) {
        Frame();
        running.push_back(ResFloatTipsMgr::I().RunningTips().size());
    }
    // Five more start in each frame until twenty run. No tip ends in these few frames, so the last
    // five of the 25 keep waiting.
    EXPECT_EQ(running, (std::vector<std::size_t>{5, 10, 15, 20, 20, 20}));
    EXPECT_EQ(ResFloatTipsMgr::I().WaitingTips().size(), 5U);
}

TEST_F(Tips, HidingEndsTheTipsAtTheNextFrameAndRevealsNoneThatWaits)
{
    for (int tip = 0; tip < 3; ++tip) {
        At(400, 900);
    }
    Frame();
    ASSERT_EQ(ResFloatTipsMgr::I().RunningTips().size(), 3U);
    // A copy of the list, which keeps the panels for the comparison at the end after the manager
    // has emptied its own.
    const std::vector<Ptr<UIResFloatTipsBaseContainer>> panels = ResFloatTipsMgr::I().RunningTips();
    // The third tip at one place starts 6 s after the first. It already has a panel among the
    // running ones but must not be visible yet.
    const Ptr<UIResFloatTipsNormalContainer> waiting = Running(2);
    ASSERT_GT(waiting->FloatTipsData().StartTime, GameTime::I().LocalTime());
    // One second is well short of those six, so the tip is still waiting when everything is
    // hidden.
    RunFor(1);
    ResFloatTipsMgr::I().HideAllTips();
    Frame();
    // The first update after hiding leaves the panel transparent, and the second one removes it
    // from the running list.
    EXPECT_FLOAT_EQ(waiting->View()->CanvasGroupRoot->Alpha(), 0);
    Frame();
    EXPECT_TRUE(ResFloatTipsMgr::I().RunningTips().empty());
    EXPECT_FLOAT_EQ(waiting->View()->CanvasGroupRoot->Alpha(), 0);

    // The panels go back to the cache and serve the next tips.
    At(100, 300);
    Frame();
    ASSERT_EQ(ResFloatTipsMgr::I().RunningTips().size(), 1U);
    EXPECT_NE(std::ranges::find(panels, ResFloatTipsMgr::I().RunningTips().front()), panels.end());
}

TEST_F(Tips, ATipRisesAndEndsAfterItsTime)
{
    At(400, 900, "+30 wood");
    Frame();
    const Ptr<UIResFloatTipsNormalContainer> tip = Running(0);
    const float startY = tip->FloatTipsData().StartPos.y;
    EXPECT_EQ(Player.Text("UIResFloatTipsWnd", "TipsText"), "+30 wood");
    const float firstY = tip->RootRectTransform()->AnchoredPosition().y;
    // Together with the frame above this makes 7.5 s, half of the 15. A rise of 50 by then means
    // 100 over the whole time at an even speed.
    Frame(7.5f - kFrame);
    EXPECT_NEAR(tip->RootRectTransform()->AnchoredPosition().y - firstY, 50, 0.5f) << "half way up, by the line";
    // The first reading comes one frame after the start; the tolerance takes in the little the tip
    // has risen by then.
    EXPECT_NEAR(firstY, startY, 0.5f);
    // At most 400 frames of 0.05 s, or 20 s, where 7.5 s are left. The bound keeps a tip that does
    // not end from hanging the test.
    for (int frame = 0; frame < 400 && !ResFloatTipsMgr::I().RunningTips().empty(); ++frame) {
        Frame(0.05f);
    }
    EXPECT_TRUE(ResFloatTipsMgr::I().RunningTips().empty());
    // The time stops at the full 15 s although the last frame may reach beyond it.
    EXPECT_NEAR(tip->PassedTime(), 15, 0.001);
    EXPECT_EQ(tip->RootRectTransform()->AnchoredPosition(), Vector2(10000, 10000)) << "parked off the screen";
}

TEST_F(Tips, ABoxKeepsToTheScreenAndNamesWhatTheItemIsAndHowMuchIsOwned)
{
    const Ptr<UIWnd> targets = Open<UITargets>();
    const Ref<RectTransform> low = targets->GetChild("Low")->GetComponent<RectTransform>();
    const Ref<RectTransform> middle = targets->GetChild("Middle")->GetComponent<RectTransform>();

    TipsMgr::I().ShowItemTips(XCfg::RssIDType::RssIDWood, middle);
    RunFor(0.2);
    ASSERT_TRUE(Player.IsShown("UIItemTips"));
    // The player has been given no wood, so the count reads zero instead of being left out.
    EXPECT_EQ(Player.Text("UIItemTips", "Own"), "Owned: 0");
    EXPECT_EQ(Player.Text("UIItemTips", "PropertyName"), "Wood");
    const Ptr<UIItemTips> tips = WndMgr::Get<UIItemTips>();
    const Ref<Node> box = tips->GetChild("windowRoot/Box");
    const Ref<Node> arrow = tips->GetChild("Box/Arrow");
    EXPECT_LT(box->Position().y, middle->GetNode()->Position().y) << "below the middle";
    // An unturned arrow belongs to a box below its target. The box above a target, further down,
    // has it turned on both axes.
    EXPECT_EQ(arrow->LocalScale(), Vector3::One);
    Screenshot("item-tips");
    WndMgr::Hide<UIItemTips>();
    Step();

    TipsMgr::I().ShowTips("Tide", "The water rises at night.", low, 490);
    RunFor(0.2);
    const Ptr<UITips> box2 = WndMgr::Get<UITips>();
    const Ref<Node> root = box2->GetChild("windowRoot/Box");
    EXPECT_GT(root->Position().y, low->GetNode()->Position().y) << "above what is near the bottom";
    EXPECT_EQ(box2->GetChild("Box/Arrow")->LocalScale(), Vector3(-1, -1, 1));
    const Ref<RectTransform> rect = root->GetComponent<RectTransform>();
    const float left = rect->WorldCorners()[0].x;
    const Ref<RectTransform> screen = box2->gameObject->GetComponent<RectTransform>();
    // Both edges are converted into the space of the box's parent, so the gap is measured in UI
    // units whatever the scale of the canvas. The box stops 20 units from the left edge of the
    // screen.
    EXPECT_NEAR(root->Parent()->InverseTransformPoint(Vector3(left, 0, 0)).x -
                    root->Parent()->InverseTransformPoint(Vector3(screen->WorldCorners()[0].x, 0, 0)).x,
                20, 1);
}

} // namespace
} // namespace Q7::ScriptGame
