#include "config/tables/assets.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/guide/story/ChoiceMgr.h"
#include "game/guide/story/UIChoice.h"
#include "game/kit/widget/UnifyWidgetMgr.h"
#include "game/management/msgboard/MsgBoardItems.h"
#include "game/management/msgboard/MsgBoardMgr.h"
#include "game/management/msgboard/UIMsgBoard.h"
#include "protocol/messages/city.h"
#include "protocol/messages/common.h"
#include "protocol/messages/story.h"
#include "sandbox/city/CityService.h"
#include "support/game/ChoiceOptions.h"
#include "support/play/PlayTest.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/lists/QELLoopListViewItem.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/WndMgr.h"

namespace test {
namespace {

using Q7::ScriptGame::UnifyWidgetMgr;
using Q7::ScriptGame::Choice::ChoiceMgr;
using Q7::ScriptGame::MsgBoard::MsgBoardMgr;
using Asset = XCfg::RssIDType;

/// The castaway's favour on the message board, and the story that it opens: its id is that of its first plot.
constexpr int32_t kCastawayFavour = 4;
constexpr int64_t kCastaway = 1001;
constexpr int32_t kAboard = 1002;
constexpr int32_t kPullHimAboard = 100101;
constexpr int32_t kShareAMeal = 100201;
constexpr int32_t kTakeTheBiscuits = 100202;

class StoryPlay : public PlayTest
{
protected:
    int64_t Owned(int64_t asset)
    {
        int64_t amount = 0;
        Servers.Get<sandbox::CityService>().ForEachCity([&](sandbox::City& city) { amount = city.AmountOf(asset); });
        return amount;
    }

    /// Opens the favours' list through the mailbox's bubble, as a player does.
    void OpenTheFavours()
    {
        const auto bubble = [] {
            const int64_t id = MsgBoardMgr::I().BubbleId();
            return UnifyWidgetMgr::I().IsOpened(id) ? UnifyWidgetMgr::I().GetBubbleGameObject(id)
                                                    : base::Ref<engine::Node>();
        };
        PlayUntil([&] { return static_cast<bool>(bubble()); }, 30);
        PlayFor(1);
        // The treasure's bubble covers the upper right of it.
        Player.Thumb.Tap(ScreenCentreOf(bubble()->Find("Root/Bg")) + base::Vector2(-15, -10));
        Player.WaitFor("UIMsgBoard");
        PlayFor(0.5);
    }

    static base::Ptr<Q7::ScriptGame::WorkerDelegateItem> Favour(int32_t kind)
    {
        const auto list = QEL::UI::WndMgr::Get<Q7::ScriptGame::UIMsgBoard>()->GetComponent<QEL::UI::QELLoopListView>(
            "DelegationPage/List");
        for (const auto& item : list->ShownItems()) {
            const auto favour = item->LoopListItemContainer.As<Q7::ScriptGame::WorkerDelegateItem>();
            if (favour && favour->Delegation() && favour->Delegation()->cfgID == kind) {
                return favour;
            }
        }
        return nullptr;
    }

    static int32_t ShownPlot()
    {
        const auto window = QEL::UI::WndMgr::Get<Q7::ScriptGame::Choice::UIChoice>();
        const auto data = window && window->IsLogicShown() ? window->GetData() : nullptr;
        return data && data->CurPlot ? data->CurPlot->cfgID : 0;
    }
};

TEST_F(StoryPlay, AStoryOptionShowsItsResultAndThenTheNextPlot)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 120);
    OpenTheFavours();
    ASSERT_TRUE(Favour(kCastawayFavour));
    // The favour's reward, ten wood, stands in a cell of its own size, which the row lays out beside the others.
    const base::Ref<engine::Node> reward = Favour(kCastawayFavour)->V->GoRewards->Find("reward0");
    ASSERT_TRUE(reward && reward->ActiveInHierarchy());
    EXPECT_EQ(engine::RectTransform::Of(*reward)->Size(), base::Vector2(112, 112));
    Screenshot("story_favour");

    // Taking the castaway's favour on opens its story at the first plot.
    Player.Tap(Favour(kCastawayFavour)->V->GoHandleBtn);
    PlayUntil([] { return ShownPlot() == kCastaway; }, 10);
    PlayFor(0.5);
    EXPECT_EQ(Player.Text("UIChoice", "TitleText"), "A voice on the water");
    ASSERT_TRUE(ShownChoiceOption(kPullHimAboard));
    Screenshot("story_first_plot");

    // Put aside, the story waits on the board: the favour's button goes back to it.
    Player.Tap("UIChoice", "CloseBtn");
    PlayUntil([] { return ShownPlot() == 0; }, 10);
    PlayUntil([] { return Favour(kCastawayFavour)->V->HandleBtnText->GetText() == "Go"; }, 10);
    Player.Tap(Favour(kCastawayFavour)->V->GoHandleBtn);
    PlayUntil([] { return ShownPlot() == kCastaway; }, 10);
    PlayFor(0.5);

    // This option asks for its result: the window of the outcome takes the plot's place, and the next plot waits.
    const int64_t wood = Owned(Asset::RssIDWood);
    Player.Tap(ShownChoiceOption(kPullHimAboard));
    PlayUntil([] { return WindowDriver::IsShown("UIChoiceResult"); }, 10);
    PlayFor(0.5);
    EXPECT_FALSE(WindowDriver::IsShown("UIChoice"));
    EXPECT_EQ(Player.Text("UIChoiceResult", "TitleText"), "Safe aboard");
    EXPECT_TRUE(Player.IsVisible("UIChoiceResult", "Benefit"));
    EXPECT_TRUE(Player.IsVisible("UIChoiceResult", "Buff"));
    EXPECT_EQ(Owned(Asset::RssIDWood), wood + 15);
    EXPECT_EQ(ChoiceMgr::I().CurrStoryOptionId(), kPullHimAboard);
    Screenshot("story_result");
    PlayFor(2);
    EXPECT_EQ(ShownPlot(), 0);

    // Closing the result moves the story on to its next plot.
    Player.Tap("UIChoiceResult", "CloseBtn");
    PlayUntil([] { return ShownPlot() == kAboard; }, 10);
    EXPECT_FALSE(WindowDriver::IsShown("UIChoiceResult"));
    PlayFor(0.5);
    EXPECT_EQ(Player.Text("UIChoice", "TitleText"), "The stranger's sack");
    // The meal costs one asset: its amount shows as a deduction, with no list of costs to open.
    const auto meal = ShownChoiceOption(kShareAMeal);
    ASSERT_TRUE(meal);
    EXPECT_EQ(meal->Find("CostText")->GetComponent<QEL::UI::QELText>()->GetText(), "-5");
    EXPECT_EQ(meal->Find("CostMenuClick")->LocalScale(), base::Vector3::Zero);
    EXPECT_EQ(ShownChoiceOption(kTakeTheBiscuits)->Find("CostImage")->LocalScale(), base::Vector3::Zero);
    PlayFor(1.5);
    Screenshot("story_next_plot");

    // A plain option ends the story: the window closes, the favour is done and the choice is forgotten.
    const int64_t food = Owned(Asset::RssIDFood);
    Player.Tap(ShownChoiceOption(kTakeTheBiscuits));
    PlayUntil([] { return !WindowDriver::IsShown("UIChoice"); }, 10);
    EXPECT_EQ(Owned(Asset::RssIDFood), food + 10);
    EXPECT_EQ(ChoiceMgr::I().CurrStoryOptionId(), 0);
    EXPECT_FALSE(ChoiceMgr::I().GetAllChoice().contains(kCastaway));
    PlayUntil(
        [] {
            return Favour(kCastawayFavour) &&
                   Favour(kCastawayFavour)->Delegation()->quest->state == cspb::QuestState::QuestStateNotReward;
        },
        10);
    PlayFor(1.5);
    Screenshot("story_favour_done");
}

} // namespace
} // namespace test
