/*
 * Checks the popup that lists a delivery's costs: what its rows say, where it stands and what
 * closes it. A small baked window offers three boxes to point it at, and a frame is stepped after
 * it opens before its place is read. The calls within a test build on each other, since asking
 * again for the box that is already explained closes the popup.
 */
#include "game/hud/CostPopup.h"
#include "config/tables/assets.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/RegisterTypes.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/asset.h"
#include "script/RegisterTypes.h"
#include "script/tips/FloatTips.h"
#include "support/core/CoreTest.h"
#include "support/game/OwnedAssets.h"
#include "support/ui/WindowTest.h"
#include "tablebaker/TableStep.h"
#include "ui/UIHelper.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"

namespace Q7::ScriptGame {
namespace {

// The boxes are placed to force different positions: High is too near the top for a popup above
// it, Middle has room, and Low lies close to the left edge.
constexpr const char* kContent = R"(
template Choices:
  use: Overlay
  /High: {use: Box, anchor: top, pivot: center, size: [200, 80], pos: [0, -60]}
  /Middle: {use: Box, anchor: center, pivot: center, size: [200, 80]}
  /Low: {use: Box, anchor: bottom-left, pivot: center, size: [120, 80], pos: [80, 400]}
  /Popup: {anchor: fill}
)";

struct UIChoices : UIWnd
{
    UIChoices()
    {
        assetPath = "Choices";
        // SetUp looks up a child of the window right after opening it, so the template has to be
        // there at once.
        SyncLoad = true;
    }
};

/// A story choice's window with its cost popup; the player has 120 wood and 1000 food.
class CostPopups : public test::WindowTest
{
protected:
    void SetUp() override
    {
        ScriptCore::RegisterTypes();
        RegisterTypes();
        test::SetTexts({{"LC_MENU_cost_title", "Costs"}});
        StartUi(kContent, {"hud", "kit", "design", "config", "script"},
                [](baker::Baker& baker) { baker.AddStep(std::make_unique<baker::TableStep>()); });
        PlayerAssetMgr::I().Init();
        test::OwnAssets({{XCfg::RssIDType::RssIDWood, 120}, {XCfg::RssIDType::RssIDFood, 1000}});
        Window = Open<UIChoices>();
        Popup = UIContainer::CreatContainer<CostPopup>(Window->GetChild("Popup"));
        Popup->SetEnable(true);
    }

    void TearDown() override
    {
        // The popup hangs inside the window, so its reference is dropped before the base class
        // takes the UI down.
        Popup = nullptr;
        PlayerAssetMgr::I().DeInit();
        WindowTest::TearDown();
    }

    Ref<RectTransform> Target(const std::string& name) const
    {
        return Window->GetChild(name)->GetComponent<RectTransform>();
    }

    // Counts only active children that have a "Num" part. The index falls only once both tests
    // have passed, so Row(2) skips two such rows and returns the third. With too few rows the
    // result is null.
    Ref<Node> Row(int index) const
    {
        const Ref<Node> content = Popup->V->LoopListView->GetNode()->Find("Viewport/Content");
        for (const Ptr<Node>& row : content->Children()) {
            if (row->ActiveSelf() && UIHelper::GetChild(row, "Num") && index-- == 0) {
                return row;
            }
        }
        return nullptr;
    }

    Ptr<UIWnd> Window;
    Ptr<CostPopup> Popup;
};

TEST_F(CostPopups, EachCostShowsWhatIsOwnedAgainstWhatIsNeeded)
{
    Popup->ShowCostPopup(1301001, Target("Middle"));
    Step();
    Step();
    ASSERT_TRUE(Popup->IsShown());
    EXPECT_FLOAT_EQ(Popup->V->GoCostPopupRoot->GetComponent<RectTransform>()->Size().y, 366);
    // Each text is owned/needed, with thousands separated. The flag says whether the cost is
    // covered, which hides the button: 1,000/400 hides it, 0/5 shows it.
    const std::vector<std::pair<std::string, bool>> rows{{"120/50", true}, {"1,000/400", true}, {"0/5", false}};
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const Ref<Node> row = Row(index);
        ASSERT_TRUE(row);
        EXPECT_EQ(UIHelper::GetComponent<QELText>(row, "Num")->GetText(), rows[index].first);
        const Ref<Node> goTo = UIHelper::GetChild(row, "GoToBtn");
        EXPECT_EQ(goTo->LocalScale(), rows[index].second ? Vector3::Zero : Vector3::One);
    }
    Screenshot("cost-popup");
    const int waiting = FloatTips::I().MsgToShowCount();
    Player.Tap(UIHelper::GetChild(Row(2), "GoToBtn"));
    // The new tip may still be queued or already be on the screen, so a shown tip window counts as
    // one more.
    EXPECT_GT(FloatTips::I().MsgToShowCount() + (Player.IsShown("UIFloatTips") ? 1 : 0), waiting);
}

TEST_F(CostPopups, TheSameElementOrTheLayerClosesItAndAnotherMovesIt)
{
    const Ref<Node> box = Popup->V->GoCostPopupRoot;
    Popup->ShowCostPopup(1301001, Target("Middle"));
    Step();
    const Vector3 atMiddle = box->Position();
    EXPECT_GT(atMiddle.y, Target("Middle")->GetNode()->Position().y) << "above what it explains";
    // The anchor is flipped on both axes while the popup stands above its box, and is back at one
    // when it stands below.
    EXPECT_EQ(Popup->V->GoAnchor->LocalScale(), Vector3(-1, -1, 1));

    Popup->ShowCostPopup(1301001, Target("High"));
    Step();
    EXPECT_TRUE(Popup->IsShown());
    EXPECT_LT(box->Position().y, Target("High")->GetNode()->Position().y) << "below what is near the top";
    EXPECT_EQ(Popup->V->GoAnchor->LocalScale(), Vector3::One);
    Popup->ShowCostPopup(1301001, Target("High"));
    EXPECT_FALSE(Popup->IsShown());

    Popup->ShowCostPopup(1301001, Target("Low"));
    Step();
    // Pushed in from the left edge, it would reach across the middle: it stands in the middle.
    EXPECT_NEAR(box->Position().x, Window->gameObject->Position().x, 0.5f);
    Player.Thumb.Tap(Vector2(800, 100));
    EXPECT_FALSE(Popup->IsShown());
    // Closing by the layer also forgets the box. Otherwise the next call for Low would count as a
    // repeat and close the popup instead of opening it.
    EXPECT_FALSE(Popup->ShownFor());
    Popup->ShowCostPopup(1301001, Target("Low"));
    EXPECT_TRUE(Popup->IsShown());
}

} // namespace
} // namespace Q7::ScriptGame
