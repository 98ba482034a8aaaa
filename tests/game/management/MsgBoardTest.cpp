/*
 * Plays the server to the message board: small helpers build notices and pass them to MessageMgr,
 * which is how MsgBoardMgr learns of comments and favours. The tests then look at three places,
 * the manager's data, the requests recorded in Sent and the open windows. The Board fixture
 * switches the manager on after the common set-up and off again before the common teardown,
 * because the manager is shared by all tests of the process. A favour's quest state decides its
 * place in the list, its button and the manager's flags.
 */
#include "ManagementWindowTest.h"

#include "base/time/Clock.h"
#include "config/tables/assets.h"
#include "config/tables/workers.h"
#include "engine/scene/Node.h"
#include "engine/text/TextGenerator.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/management/msgboard/MsgBoardItems.h"
#include "game/management/msgboard/MsgBoardMgr.h"
#include "game/management/msgboard/MsgDelegationDetail.h"
#include "game/management/msgboard/UIMsgBoard.h"
#include "protocol/messages/common.h"
#include "support/base/ExpectedErrors.h"
#include "support/engine/Finger.h"
#include "support/ui/ViewChecks.h"
#include "ui/UIHelper.h"
#include "ui/lists/QELLoopListView.h"
#include "ui/pointer/EventTriggerListener.h"
#include "ui/pointer/ScrollRectFilter.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace Q7::ScriptGame {
namespace {

using cspb::QuestState;
using MsgBoard::CommentMsgContentInfo;
using MsgBoard::MsgBoardMgr;
using MsgBoard::MsgBubbleType;
using testing::ElementsAre;
using XCfg::RssIDType;

// A day in milliseconds, 86,400,000. The product is computed as int before it is widened, and it
// fits; thirty days written the same way would overflow.
constexpr std::int64_t kDay = 24 * 3600 * 1000;

// Builds a favour with the same worker and the same reward of 10 iron each time, so tests differ
// only in id, kind, state and progress. The kind serves as the configuration id of both the favour
// and its quest, and done is the progress that the list shows, as the 12 in "12/40".
Ptr<cspb::WorkerDelegateInfo> Favour(std::int64_t id, std::int32_t cfgId, QuestState state, std::int64_t done = 0)
{
    const Ptr<cspb::WorkerDelegateInfo> info = New<cspb::WorkerDelegateInfo>();
    info->id = id;
    info->cfgID = cfgId;
    info->quest = New<cspb::PlayerQuest>();
    info->quest->cfgID = cfgId;
    info->quest->cnt = done;
    info->quest->state = state;
    info->workerCfgInfo = New<cspb::WorkerCfgInfo>();
    info->workerCfgInfo->cfgID = 19320001;
    info->workerCfgInfo->imageCfgID = 1;
    info->workerCfgInfo->nameCfgID = 2;
    const Ptr<cspb::IDVal> reward = New<cspb::IDVal>();
    reward->id = RssIDType::RssIDIron;
    reward->val = 10;
    info->successRewards = {reward};
    return info;
}

// Delivers a complete list that takes the place of the one before; an empty list therefore clears
// the favours. Without a second argument no favour is in hand.
void Favours(std::vector<Ptr<cspb::WorkerDelegateInfo>> list, Ptr<cspb::WorkerDelegateInfo> current = {})
{
    const Ptr<cspb::WorkerDelegatesNtf> ntf = New<cspb::WorkerDelegatesNtf>();
    ntf->delegates = std::move(list);
    ntf->curDelegate = std::move(current);
    MessageMgr::HandleMessage(ntf);
}

// Delivers the new state of a single favour and leaves the others alone, unlike Favours, which
// replaces them all.
void Change(Ptr<cspb::WorkerDelegateInfo> favour)
{
    const Ptr<cspb::WorkerDelegateChangeNtf> ntf = New<cspb::WorkerDelegateChangeNtf>();
    ntf->delegate = std::move(favour);
    MessageMgr::HandleMessage(ntf);
}

// Each pair is a time in Unix milliseconds and a comment kind. The comments go out in the order
// given, and the tests list them from oldest to newest.
void Comments(std::vector<std::pair<std::int64_t, std::int32_t>> comments, bool unread)
{
    const Ptr<cspb::WorkerCommentNtf> ntf = New<cspb::WorkerCommentNtf>();
    for (const auto& [at, kind] : comments) {
        const Ptr<cspb::WorkerCommentInfo> comment = New<cspb::WorkerCommentInfo>();
        comment->recordTs = at;
        comment->commentCfgID = kind;
        comment->cfgInfo = New<cspb::WorkerCfgInfo>();
        comment->cfgInfo->cfgID = 19320001;
        comment->cfgInfo->imageCfgID = 1;
        comment->cfgInfo->nameCfgID = 3;
        ntf->comments.push_back(comment);
    }
    ntf->hasUnRead = unread;
    MessageMgr::HandleMessage(ntf);
}

// Gives the ids in the manager's own order, which can differ from the order sent. A favour notice
// must have arrived first, as the manager holds no favour data before that and the pointer would
// be null.
std::vector<std::int64_t> Ids()
{
    std::vector<std::int64_t> ids;
    for (const auto& favour : MsgBoardMgr::I().workerDelegationData->WorkerDelegateList) {
        ids.push_back(favour->id);
    }
    return ids;
}

class Board : public ManagementWindowTest
{
protected:
    void SetUp() override
    {
        // The common set-up comes first, since it registers the message types and loads the tables
        // before the manager starts.
        ManagementWindowTest::SetUp();
        Mgr.Init();
        Mgr.SetActive(true);
    }

    void TearDown() override
    {
        // Undoes SetUp in reverse, so that the manager is stopped while the interface and the
        // assets still exist.
        Mgr.SetActive(false);
        Mgr.DeInit();
        ManagementWindowTest::TearDown();
    }

    // The bits add up: 1 for unread comments, 2 for favours in the list, 4 for a favour in hand
    // and 8 for a reward waiting. One new favour and one awaiting its reward beside unread
    // comments thus give 1 + 2 + 8 = 11.
    static std::uint8_t Flags() { return static_cast<std::uint8_t>(MsgBoardMgr::I().CurrentBubbleType()); }

    // Searches only the items that the list shows at the moment, so a favour scrolled out of view
    // gives null just like an unknown one. The board must be open. Items of another kind fail the
    // cast and are passed over.
    Ptr<WorkerDelegateItem> FavourItem(std::int64_t id) const
    {
        const Ref<QELLoopListView> list =
            WndMgr::Get<UIMsgBoard>()->GetComponent<QELLoopListView>("DelegationPage/List");
        for (const Ref<QELLoopListViewItem>& item : list->ShownItems()) {
            const Ptr<WorkerDelegateItem> favour = item->LoopListItemContainer.As<WorkerDelegateItem>();
            if (favour && favour->Delegation() && favour->Delegation()->id == id) {
                return favour;
            }
        }
        return nullptr;
    }

    // Refers to the one manager that all tests share; whatever a test leaves in it would reach the
    // next one if TearDown did not call DeInit.
    MsgBoardMgr& Mgr = MsgBoardMgr::I();
};

TEST_F(Board, ItsViewsMatchTheirTemplates)
{
    EXPECT_EQ(test::FindViewFaults(), std::vector<std::string>{});
}

TEST_F(Board, TheFlagsFollowTheNoticesAndALogOutForgetsTheFavours)
{
    Comments({{Now(), 1}}, true);
    EXPECT_EQ(Flags(), 1);
    Favours({Favour(1, 1, QuestState::QuestStateNone), Favour(2, 2, QuestState::QuestStateNotReward)});
    EXPECT_EQ(Flags(), 1 | 2 | 8);
    // The list itself is empty here, and bit 2 is still expected: the manager adds the favour in
    // hand to its list.
    Favours({}, Favour(3, 3, QuestState::QuestStateTracing));
    EXPECT_EQ(Flags(), 1 | 2 | 4) << "the favour in hand is listed";
    Favours({});
    EXPECT_EQ(Flags(), 1) << "an empty list clears the favours, and no favour is in hand";

    // Leaves an unread comment and a favour in place, so the flags stand at 1 | 2 before the
    // log-out and the 0 afterwards shows that both were dropped.
    Favours({Favour(1, 1, QuestState::QuestStateNone)});
    Mgr.SetActive(false);
    Mgr.DeInit();
    Mgr.Init();
    Mgr.SetActive(true);
    EXPECT_EQ(Flags(), 0);
    EXPECT_FALSE(Mgr.workerDelegationData) << "the next account does not see this one's favours";
}

TEST_F(Board, FavoursWaitingForTheirRewardComeFirstAndNoticesChangeExactlyTheirOwn)
{
    const auto current = Favour(4, 1, QuestState::QuestStateTracing);
    Favours({Favour(1, 1, QuestState::QuestStateNone), Favour(2, 2, QuestState::QuestStateNotReward),
             Favour(3, 3, QuestState::QuestStateNone)},
            current);
    // Favour 2 waits for its reward and leads, favour 4 is in hand and follows although it came
    // apart from the list, and 1 and 3 keep the order in which they were sent.
    EXPECT_THAT(Ids(), ElementsAre(2, 4, 1, 3));

    const Ptr<cspb::WorkerDelegatesDelNtf> removed = New<cspb::WorkerDelegatesDelNtf>();
    // Favour 4 is the one in hand, so its removal must clear CurDelegate as well as its place in
    // the list. An id taken from the list alone would leave a favour in hand that no longer
    // exists.
    removed->ids = {4, 3};
    MessageMgr::HandleMessage(removed);
    EXPECT_THAT(Ids(), ElementsAre(2, 1));
    EXPECT_FALSE(Mgr.workerDelegationData->CurDelegate);

    // Taking on a favour that is not the first scrolls the list to the top.
    Change(Favour(1, 1, QuestState::QuestStateTracing));
    // After the removal the list was 2, 1, so the favour just taken on stood second, which is the
    // case that asks for scrolling.
    EXPECT_TRUE(Mgr.workerDelegationData->IsScrollToFirstDelegate);
    EXPECT_EQ(Mgr.workerDelegationData->CurDelegate->id, 1);
    // The same favour is now done and waits for its reward: it is no longer in hand, and the wish
    // to scroll is withdrawn with the same notice.
    Change(Favour(1, 1, QuestState::QuestStateNotReward, 20));
    EXPECT_FALSE(Mgr.workerDelegationData->IsScrollToFirstDelegate);
    EXPECT_FALSE(Mgr.workerDelegationData->CurDelegate);

    int heard = 0;
    Mgr.RegistWorkerDelegateChange(2, [&heard](const Ptr<cspb::WorkerDelegateInfo>&) { ++heard; });
    // The change is sent twice, so that a reaction which stayed registered would bring the count
    // to 2.
    Change(Favour(2, 2, QuestState::QuestStateGotReward));
    Change(Favour(2, 2, QuestState::QuestStateGotReward));
    EXPECT_EQ(heard, 1) << "a reaction hears one change";
}

TEST_F(Board, AcceptingWithAFavourInHandAsksFirst)
{
    std::vector<bool> answers;
    Favours({Favour(1, 1, QuestState::QuestStateNone)});
    // With no favour in hand the request leaves at once, without a question, and the callback
    // hears true.
    Mgr.AcceptWorkerDelegate(1, [&answers](bool sent) { answers.push_back(sent); }, false);
    EXPECT_THAT(Sent, ElementsAre("AcceptWorkerDelegateReq 1"));
    EXPECT_THAT(answers, ElementsAre(true));

    Sent.clear();
    // The favour in hand is given both in the list and as the current one, as two objects with the
    // same id.
    Favours({Favour(1, 1, QuestState::QuestStateTracing), Favour(2, 2, QuestState::QuestStateNone)},
            Favour(1, 1, QuestState::QuestStateTracing));
    Mgr.AcceptWorkerDelegate(2, [&answers](bool sent) { answers.push_back(sent); }, false);
    Player.WaitFor("UICommonPopWnd");
    EXPECT_EQ(Player.Text("UICommonPopWnd", "Text"), "You are already doing someone a favour. Taking this one gives "
                                                     "that one up.");
    // The left button declines: no request leaves, and the callback still runs, with false, so
    // that a caller is not left waiting.
    Player.Tap("UICommonPopWnd", "leftBtn");
    EXPECT_TRUE(Sent.empty());
    EXPECT_THAT(answers, ElementsAre(true, false));

    // Gives the first pop-up time to close, so that the wait below is met by the second.
    StepFrames(2);
    Mgr.AcceptWorkerDelegate(2, [&answers](bool sent) { answers.push_back(sent); }, false);
    Player.WaitFor("UICommonPopWnd");
    Player.Tap("UICommonPopWnd", "rightBtn");
    EXPECT_THAT(Sent, ElementsAre("AcceptWorkerDelegateReq 2"));
    // answers grows over all three calls, so this also shows that each callback ran exactly once.
    EXPECT_THAT(answers, ElementsAre(true, false, true));
}

TEST_F(Board, AChoiceFavourOpensItsStoryWhenTheServerConfirms)
{
    // Taken at once, the favour leaves a story that is missing to the story manager, which names it itself.
    Favours({Favour(3, 3, QuestState::QuestStateNone)});
    Mgr.AcceptWorkerDelegate(3, {}, true);
    EXPECT_THAT(Sent, ElementsAre("AcceptWorkerDelegateReq 3"));
    // The error must be announced before the notice that raises it. Change carries no story, which
    // is why the id is 0.
    test::ExpectError("the story with id:0 not exist");
    Change(Favour(3, 3, QuestState::QuestStateTracing));
    // The message of the story manager names no favour; a count above 0 would mean that the board
    // had reported the problem too.
    EXPECT_EQ(test::CountErrors("delegate id:3"), 0);

    // Taken in place of a favour in hand, a confirmation without a story is named as the server's fault as well.
    Sent.clear();
    Favours({Favour(3, 3, QuestState::QuestStateTracing), Favour(4, 4, QuestState::QuestStateNone)},
            Favour(3, 3, QuestState::QuestStateTracing));
    Mgr.AcceptWorkerDelegate(4, {}, true);
    Player.WaitFor("UICommonPopWnd");
    Player.Tap("UICommonPopWnd", "rightBtn");
    EXPECT_THAT(Sent, ElementsAre("AcceptWorkerDelegateReq 4"));
    // Favour 4 uses its number as id and as kind, hence the 4 in both places.
    test::ExpectError("delegate id:4 cfgId:4 the story with id:0 not exist.Please check from server.");
    Change(Favour(4, 4, QuestState::QuestStateTracing));
    // The shorter text matches a report about either favour, so the 1 also confirms that favour 3
    // has added none.
    EXPECT_EQ(test::CountErrors("delegate id:"), 1);
}

TEST_F(Board, EachSeparatorFollowsTheCommentsOfItsDay)
{
    // A fixed date goes into MakeRows instead of the clock's, so the cases give the same rows on
    // whichever day they run.
    const DateTime today = DateTime(2024, 6, 3);
    const std::int64_t midnight = today.ToUnixMilliseconds();
    const auto comment = [](std::int64_t at) { return CommentMsgContentInfo{.TimeStamp = at}; };
    struct Case
    {
        std::vector<std::int64_t> At;
        std::vector<CommentRow> Rows;
    };
    // A row holds a comment's index, or -1 for a separator, and the full days from the comment to
    // midnight. In the second case 3 days and 5 ms before midnight counts as 3, and so does 3 days
    // and 1 ms. The separator comes after those two, where the count drops to 0, and carries their
    // 3. Today's comments at the end have no separator after them.
    const std::vector<Case> cases = {
        {{midnight + 1000, midnight + 2000}, {{0, 0}, {1, 0}}},
        {{midnight - 3 * kDay - 5, midnight - 3 * kDay - 1, midnight + 5}, {{0, 3}, {1, 3}, {-1, 3}, {2, 0}}},
        {{midnight - 2 * kDay - 1, midnight - kDay - 1, midnight - kDay - 1, midnight + 1},
         {{0, 2}, {-1, 2}, {1, 1}, {2, 1}, {-1, 1}, {3, 0}}},
    };
    for (const Case& test : cases) {
        std::vector<CommentMsgContentInfo> comments;
        for (const std::int64_t at : test.At) {
            comments.push_back(comment(at));
        }
        EXPECT_EQ(WorkerMsg::MakeRows(comments, today), test.Rows);
    }
}

TEST_F(Board, TheNotesTabShowsTheCommentsAndReadsThemOnce)
{
    // The window works with the real day, so the times are laid out around today's midnight and
    // not around a fixed date.
    const std::int64_t today = Clock::Now().Date().ToUnixMilliseconds();
    // The first two lie two full days before midnight and the third is from today, which puts one
    // separator between them: three comments and a separator make the four items expected below.
    Comments({{today - 2 * kDay - 10, 2}, {today - 2 * kDay - 5, 1}, {today + 10, 4}}, true);
    Mgr.ShowWorkerCommentPage();
    Player.WaitFor("UIMsgBoard");
    EXPECT_THAT(Sent, ElementsAre("ReadWorkerCommentReq"));
    // The flag goes as soon as the request is sent, without an answer from the server. No favours
    // were announced, so nothing else keeps a bit set.
    EXPECT_EQ(Flags(), 0);
    const Ptr<UIMsgBoard> board = WndMgr::Get<UIMsgBoard>();
    EXPECT_EQ(board->GetCurTabIndex(), 0);
    StepFrames(3);
    const Ref<QELLoopListView> list = board->GetComponent<QELLoopListView>("MsgPage/List");
    ASSERT_EQ(list->ItemTotalCount(), 4);
    std::vector<std::string> texts;
    for (const Ref<QELLoopListViewItem>& item : list->ShownItems()) {
        // The two kinds of item keep their text under different child names, so the prefab's name
        // decides where to look.
        const Ref<Node> text =
            UIHelper::GetChild(item->GetNode(), item->ItemPrefabName == "seperateLine" ? "Text" : "CommentText");
        texts.push_back(text->GetComponent<QELText>()->GetText());
    }
    EXPECT_FALSE(Player.IsVisible("UIMsgBoard", "MsgPage/Empty"));
    // Notes and separators hang from their top left corners, and a complaint's button hands drags to the list.
    const Ref<ScrollRectFilter> filter = list->GetNode()->GetComponentInParent<ScrollRectFilter>();
    ASSERT_TRUE(filter);
    int jumps = 0;
    for (const Ref<QELLoopListViewItem>& item : list->ShownItems()) {
        EXPECT_EQ(item->CachedRectTransform().Pivot(), Vector2(0, 1)) << item->ItemPrefabName;
        const Ref<Node> jump = UIHelper::GetChild(item->GetNode(), "JumpBtn");
        // The button is active on some notes only, so the others are skipped and the checked ones
        // are counted.
        if (jump && jump->ActiveSelf()) {
            EXPECT_EQ(jump->GetComponent<EventTriggerListener>()->SRFilter, filter);
            ++jumps;
        }
    }
    // Without this count the loop would pass even if no note showed its button.
    EXPECT_GT(jumps, 0);
    EXPECT_THAT(texts, ElementsAre("I stood in line for supper and got nothing.",
                                   "Nobody went hungry tonight. Compliments to the cook!", "2 days ago",
                                   "Another night on the planks. We need more cabins."));
    Screenshot("management-board-notes");
    // Each comment fits in its box, also the long one that shares its row with a complaint's button.
    for (const Ref<QELLoopListViewItem>& item : list->ShownItems()) {
        // A separator has neither a comment text nor a worker's name, and the lookups below would
        // find nothing to measure.
        if (item->ItemPrefabName == "seperateLine") {
            continue;
        }
        const Ref<Node> node = UIHelper::GetChild(item->GetNode(), "CommentText");
        const Ref<QELText> text = node->GetComponent<QELText>();
        const std::vector<engine::LineInfo>& lines = text->Generator().Lines();
        ASSERT_FALSE(lines.empty());
        // From the top of the first line to the bottom of the last. Tops fall from line to line,
        // so two lines with tops 0 and -30 and height 30 give 0 + 30 + 30 = 60. The generator
        // measures in pixels, and the division turns that into the units of the rectangle.
        const float height = (lines.front().Top - lines.back().Top + lines.back().Height) / text->PixelsPerUnit();
        EXPECT_LE(height, engine::RectTransform::Of(*node)->Size().y) << text->GetText();
        // The item is as tall as its text and margins, or the least height, and the worker's name stands within it.
        EXPECT_FLOAT_EQ(item->CachedRectTransform().Size().y, std::max(text->PreferredHeight() + 20, 160.F))
            << text->GetText();
        const Ref<Node> name = UIHelper::GetChild(item->GetNode(), "WorkerName");
        ASSERT_TRUE(name && name->ActiveInHierarchy());
        EXPECT_FALSE(name->GetComponent<QELText>()->GetText().empty());
        // Both rectangles are taken in screen space, as item and name have different parents and
        // their local positions could not be compared.
        const base::Rect box = test::ScreenRectOf(item->GetNode());
        const base::Rect named = test::ScreenRectOf(name);
        EXPECT_TRUE(named.XMin() >= box.XMin() && named.YMin() >= box.YMin() && named.XMax() <= box.XMax() &&
                    named.YMax() <= box.YMax())
            << text->GetText();
    }

    // Read comments are not read again.
    Player.Tap("UIMsgBoard", "Tabs/Msg");
    // The notice says that nothing is unread, so although the notes page is open, Sent must still
    // hold just the first request.
    Comments({{today + 20, 3}}, false);
    EXPECT_THAT(Sent, ElementsAre("ReadWorkerCommentReq"));
}

TEST_F(Board, AnEmptyPageSaysWhatWillBeOnIt)
{
    Comments({}, false);
    Mgr.ShowWorkerCommentPage();
    Player.WaitFor("UIMsgBoard");
    StepFrames(3);
    EXPECT_TRUE(Player.IsVisible("UIMsgBoard", "MsgPage/Empty"));
    EXPECT_THAT(Player.Text("UIMsgBoard", "MsgPage/Empty"), testing::StartsWith("No notes yet."));
    Screenshot("management-board-empty");
    Player.Tap("UIMsgBoard", "Tabs/Delegation");
    StepFrames(3);
    // No favour notice has come in this test, so the page has to cope with a manager that holds no
    // favour data at all, not merely with an empty list.
    EXPECT_TRUE(Player.IsVisible("UIMsgBoard", "DelegationPage/Empty"));

    Favours({Favour(11, 1, QuestState::QuestStateNone)}, nullptr);
    // Going to the other tab and back makes the favour page take up the new list.
    Player.Tap("UIMsgBoard", "Tabs/Msg");
    Player.Tap("UIMsgBoard", "Tabs/Delegation");
    StepFrames(3);
    EXPECT_FALSE(Player.IsVisible("UIMsgBoard", "DelegationPage/Empty"));
}

TEST_F(Board, AFavourIsTakenOnFromItsDetailsAndCollectedFromTheList)
{
    Own({{RssIDType::RssIDIron, 3}});
    Favours({Favour(11, 1, QuestState::QuestStateNone), Favour(12, 2, QuestState::QuestStateNotReward, 1),
             Favour(13, 3, QuestState::QuestStateTracing, 12)},
            Favour(13, 3, QuestState::QuestStateTracing, 12));
    // No unread comments were announced, so opening on the notes page sends no read request and
    // Sent is still empty when the first favour button is tapped.
    Mgr.ShowWorkerCommentPage();
    Player.WaitFor("UIMsgBoard");
    Player.Tap("UIMsgBoard", "Tabs/Delegation");
    StepFrames(3);
    EXPECT_EQ(WndMgr::Get<UIMsgBoard>()->GetCurTabIndex(), 1);
    // The items are used through their pointers right below; stopping here keeps a row that is not
    // shown from becoming a null access.
    ASSERT_TRUE(FavourItem(12) && FavourItem(13) && FavourItem(11));
    EXPECT_EQ(FavourItem(12)->V->HandleBtnText->GetText(), "Collect");
    EXPECT_EQ(FavourItem(13)->V->HandleBtnText->GetText(), "Go");
    EXPECT_EQ(FavourItem(11)->V->HandleBtnText->GetText(), "Accept");
    // The 12 is the progress passed to Favour above, and the 40 comes from the sample quest.
    EXPECT_THAT(FavourItem(13)->V->TaskText->GetText(), testing::StartsWith("<color=#d6d6d6> (<b>12/40</b>) </color>"));
    Screenshot("management-board-favours");

    // A reward is collected straight from the list, while the new favour below first opens its
    // details and sends nothing until a button there is chosen.
    Player.Tap(FavourItem(12)->V->GoHandleBtn);
    EXPECT_THAT(Sent, ElementsAre("AcceptWorkerDelegateRewardsReq 12"));

    Player.Tap(FavourItem(11)->V->GoHandleBtn);
    Player.WaitFor("MsgDelegationDetail");
    EXPECT_EQ(Player.Text("MsgDelegationDetail", "Desc"),
              "It drips on my pillow. Could we fish 20 wood out of the sea?");
    EXPECT_FALSE(Player.IsVisible("MsgDelegationDetail", "Needs")) << "only a delivery needs goods";
    Screenshot("management-board-favour");
    Player.Tap("MsgDelegationDetail", "RejectBtn");
    StepFrames(2);
    EXPECT_FALSE(Player.IsShown("MsgDelegationDetail"));
    // Sent was not cleared in between, so this also shows that opening the details sent nothing.
    EXPECT_THAT(Sent, ElementsAre("AcceptWorkerDelegateRewardsReq 12", "RefuseWorkerDelegateReq 11"));
}

TEST_F(Board, ANeedFallingShortIsRedAndOneNeverOwnedShowsNothing)
{
    // Meat is not named, so it has no amount on record, which the last check tells apart from
    // owning too little.
    Own({{RssIDType::RssIDWood, 50}, {RssIDType::RssIDIron, 5}});
    EXPECT_EQ(MsgDelegationDetail::NeedCountText(RssIDType::RssIDWood, 50), "50/50");
    // Only the owned amount is coloured, and just when it falls short: 50 of 50 above is enough
    // and stays plain. Both numbers are grouped by thousands, as in "1,200".
    EXPECT_EQ(MsgDelegationDetail::NeedCountText(RssIDType::RssIDIron, 1200), "<color=#cd2701>5</color>/1,200");
    EXPECT_EQ(MsgDelegationDetail::NeedCountText(RssIDType::RssIDMeat, 3), "");
}

} // namespace
} // namespace Q7::ScriptGame
