/*
 * Shows the reward pop-up at items placed in different parts of the screen and checks where it
 * lands, how its rows fill and how it closes. SetUp opens a window built from the template below
 * and creates the pop-up's container on one of its nodes. The tests then pass made-up rewards and
 * a target's rect to ShowRewardPopUp and step a frame before they measure. Positions are compared
 * in screen pixels through the UI camera, so the pop-up and its target share one coordinate
 * system.
 */
#include "game/exploration/ExplorationPackageCont.h"

#include "config/tables/assets.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/RegisterTypes.h"
#include "script/RegisterTypes.h"
#include "support/core/CoreTest.h"
#include "support/ui/WindowTest.h"
#include "tablebaker/TableStep.h"
#include "ui/lists/QELLoopListViewItem.h"
#include "ui/root/UICamera.h"

#include <gtest/gtest.h>

#include <array>

namespace Q7::ScriptGame::Exploration {
namespace {

// Items to point at: in the middle, near the top, and at both sides of the screen.
constexpr const char* kContent = R"(
template PackageTargets:
  use: Overlay
  /Middle: {use: Box, anchor: center, pivot: center, size: [120, 120]}
  /High: {use: Box, anchor: top, pivot: center, size: [120, 120], pos: [0, -70]}
  /Left: {use: Box, anchor: left, pivot: center, size: [120, 120], pos: [70, -200]}
  /Right: {use: Box, anchor: right, pivot: center, size: [120, 120], pos: [-70, -200]}
  /Package: {anchor: fill}
)";

// The asset path has to match the template's name in kContent. SyncLoad goes with SetUp, which
// looks up the window's children right after Open without stepping a frame.
struct UIPackageTargets : UIWnd
{
    UIPackageTargets()
    {
        assetPath = "PackageTargets";
        SyncLoad = true;
    }
};

/// The exploration's reward pop-up over a window of items that it can point at.
class ExplorationPackage : public test::WindowTest
{
protected:
    void SetUp() override
    {
        ScriptCore::RegisterTypes();
        RegisterTypes();
        test::SetTexts({{"LC_EXPLORE_exploration_reward_title", "Rewards"},
                        {"LC_EXPLORE_exploration_knapsack_title", "Backpack"}});
        StartUi(kContent, {"exploration", "engine", "hud", "kit", "design", "config", "script"},
                [](baker::Baker& baker) { baker.AddStep(std::make_unique<baker::TableStep>()); });
        Window = Open<UIPackageTargets>();
        // The pop-up is no window of its own here: it is built on the Package node, which fills
        // the window that holds the targets.
        Package = UIContainer::CreatContainer<ExplorationPackageCont>(Window->GetChild("Package"));
        Package->SetEnable(true);
        Step();
    }

    void TearDown() override
    {
        // Lets go of the container before the base class tears down the window it was built on.
        Package = nullptr;
        WindowTest::TearDown();
    }

    Ref<RectTransform> Target(const std::string& name) const
    {
        return Window->GetChild(name)->GetComponent<RectTransform>();
    }

    // The four resource kinds repeat and the amounts rise from 10. Rewards(6) gives wood, iron,
    // food, water, wood and iron with the amounts 10 to 15.
    static std::vector<PackageItemInfo> Rewards(int count)
    {
        const std::array<int64_t, 4> kinds{XCfg::RssIDType::RssIDWood, XCfg::RssIDType::RssIDIron,
                                           XCfg::RssIDType::RssIDFood, XCfg::RssIDType::RssIDWater};
        std::vector<PackageItemInfo> rewards;
        for (int i = 0; i < count; ++i) {
            rewards.push_back(
                {.RewardType = 1, .RewardId = kinds[static_cast<size_t>(i) % kinds.size()], .RewardNum = 10 + i});
        }
        return rewards;
    }

    /// The pop-up's left and right edges and its centre's height, in screen pixels.
    std::array<float, 3> PopupOnScreen() const
    {
        const Ref<RectTransform> popup = Package->V->GoPackageRoot->GetComponent<RectTransform>();
        const Ref<engine::Camera> camera = QEL::UI::UICamera::Instance();
        // The node's origin is its pivot, so the left edge lies at minus width times pivot and the
        // right edge at width times the rest. With a width of 400 and a pivot of 0.5 these are
        // -200 and 200, before the node's transform and the camera turn them into pixels.
        const Vector3 left = camera->WorldToScreenPoint(
            popup->GetNode()->TransformPoint(Vector3(-popup->Size().x * popup->Pivot().x, 0, 0)));
        const Vector3 right = camera->WorldToScreenPoint(
            popup->GetNode()->TransformPoint(Vector3(popup->Size().x * (1 - popup->Pivot().x), 0, 0)));
        const Vector3 centre = camera->WorldToScreenPoint(popup->GetNode()->Position());
        return {left.x, right.x, centre.y};
    }

    float ScreenY(const std::string& name) const
    {
        return QEL::UI::UICamera::Instance()->WorldToScreenPoint(Target(name)->GetNode()->Position()).y;
    }

    Ptr<UIWnd> Window;
    Ptr<ExplorationPackageCont> Package;
};

TEST_F(ExplorationPackage, RewardsStandInRowsOfFourAboveTheirItemOrBelowItNearTheTop)
{
    Package->ShowRewardPopUp(Rewards(6), Target("Middle"), false);
    Step();
    ASSERT_TRUE(Package->IsShown());
    const auto& rows = Package->V->LoopListScrollView->ShownItems();
    ASSERT_EQ(rows.size(), 2U);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_TRUE(rows[0]->GetNode()->Find("C_Item" + std::to_string(k))->ActiveSelf()) << k;
        // Six rewards fill the first row and leave two for the second, whose third and fourth
        // cells must be switched off rather than left empty.
        EXPECT_EQ(rows[1]->GetNode()->Find("C_Item" + std::to_string(k))->ActiveSelf(), k <= 2) << k;
    }
    EXPECT_GT(PopupOnScreen()[2], ScreenY("Middle"));
    // Above its item the pop-up has its anchor node mirrored on both axes. Below the item, in the
    // second half of the test, the scale is back at one, so a reused pop-up must reset it.
    EXPECT_EQ(Package->V->GoAnchor->LocalScale(), Vector3(-1, -1, 1));
    Step();
    Step();
    Screenshot("exploration-rewards-above");

    Package->ShowRewardPopUp(Rewards(3), Target("High"), false);
    Step();
    EXPECT_EQ(Package->V->LoopListScrollView->ShownItems().size(), 1U);
    // Screen height grows upwards, so a smaller value means that the pop-up stands below the item
    // near the top edge.
    EXPECT_LT(PopupOnScreen()[2], ScreenY("High"));
    EXPECT_EQ(Package->V->GoAnchor->LocalScale(), Vector3::One);
}

TEST_F(ExplorationPackage, ARewardPopUpAtTheScreensSidesIsPushedBackInsideIt)
{
    const float width = static_cast<float>(QEL::UI::UICamera::Instance()->PixelWidth());
    for (const char* side : {"Left", "Right"}) {
        SCOPED_TRACE(side);
        Package->ShowRewardPopUp(Rewards(4), Target(side), false);
        Step();
        const auto [left, right, centre] = PopupOnScreen();
        // Half a pixel of slack on both sides absorbs the rounding of the conversion from world to
        // screen.
        EXPECT_GE(left, -0.5f);
        EXPECT_LE(right, width + 0.5f);
        // The binding has to name all three values; the cast marks the unneeded height as used.
        static_cast<void>(centre);
    }
    Step();
    Screenshot("exploration-rewards-at-the-right");
}

TEST_F(ExplorationPackage, ATapOrADragOnTheMaskClosesThePopUpAndEmptiesIt)
{
    // The last argument is true for the tap and false for the drag, so closing is tried with
    // either value.
    Package->ShowRewardPopUp(Rewards(2), Target("Middle"), true);
    Step();
    ASSERT_TRUE(Package->IsShown());
    Player.Thumb.Tap(Vector2(30, 30));
    EXPECT_FALSE(Package->IsShown());
    EXPECT_TRUE(Package->Items().empty());

    Package->ShowRewardPopUp(Rewards(2), Target("Middle"), false);
    Step();
    ASSERT_TRUE(Package->IsShown());
    Player.Thumb.Press(Vector2(30, 30));
    Step();
    for (int step = 1; step <= 6; ++step) {
        // The finger goes from a height of 30 to 150 in six moves of 20 pixels with a frame after
        // each, so the input code sees a drag and not a single jump.
        Player.Thumb.MoveTo(Vector2(30, 30 + 20.0f * static_cast<float>(step)));
        Step();
    }
    Player.Thumb.Release();
    Step();
    EXPECT_FALSE(Package->IsShown());
}

} // namespace
} // namespace Q7::ScriptGame::Exploration
