/*
 * Plays the server's side for the quest and unlock features and checks what the player would see.
 * Small helpers build notifications and pass them to MessageMgr::HandleMessage; the managers take
 * them in, and the chapter window, the HUD's quest panel and the locked functions follow. Taps go
 * the other way: the requests they cause pass a hook that writes them into Sent as short texts. No
 * reply comes back, so a test that needs the next state sends the next notification itself. The
 * managers are singletons shared by the tests, which is why the fixture starts and stops them
 * around each one.
 */
#include "config/store/ConfigUtil.h"
#include "config/tables/guide.h"
#include "core/localization/LocalizationMgr.h"
#include "core/module/ModuleMgr.h"
#include "engine/scene/Node.h"
#include "engine/ui/rect/RectTransform.h"
#include "game/RegisterTypes.h"
#include "game/guide/quest/ChapterTaskItemComponent.h"
#include "game/guide/quest/ChapterTaskMgr.h"
#include "game/guide/quest/UIChapterTask.h"
#include "game/guide/unlock/FunctionOpenComp.h"
#include "game/guide/unlock/FunctionOpenMgr.h"
#include "game/guide/unlock/UIFunctionOpen.h"
#include "game/hud/HudMgr.h"
#include "game/hud/UIHud.h"
#include "game/hud/UIHudQuestContainer.h"
#include "game/hud/reward/FlyIconMgr.h"
#include "game/hud/reward/UIFlyIcon.h"
#include "game/kit/assets/PlayerAssetMgr.h"
#include "game/kit/helpers/UIItemComponent.h"
#include "game/kit/redpoint/RedPointMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/chapter_quest.h"
#include "protocol/messages/common.h"
#include "protocol/messages/player.h"
#include "script/RegisterTypes.h"
#include "script/player/LPlayer.h"
#include "script/tips/FloatTips.h"
#include "support/base/ExpectedErrors.h"
#include "support/content/SampleChapters.h"
#include "support/game/CityHud.h"
#include "support/ui/WindowTest.h"
#include "tablebaker/TableStep.h"
#include "ui/lists/QELLoopListViewItem.h"
#include "ui/widgets/images/QELImage.h"
#include "ui/widgets/text/QELText.h"
#include "ui/window/WndMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Q7::ScriptGame {
namespace {

using ChapterTask::ChapterTaskItemComponent;
using ChapterTask::ChapterTaskMgr;
using ChapterTask::UIChapterTask;
using cspb::QuestState;
using FunctionOpen::FunctionOpenComp;
using FunctionOpen::FunctionOpenMgr;
using FunctionOpen::UIFunctionOpen;
using testing::ElementsAre;

using namespace test::SampleChapters;

// The state tells the stages apart: Tracing is under way, NotReward is finished with its reward
// still to be drawn, GotReward is drawn. The count is the progress shown against the target, so 10
// for the wood quest reads (10/30).
Ptr<cspb::PlayerQuest> Quest(std::int32_t id, QuestState state, std::int64_t count = 0)
{
    const Ptr<cspb::PlayerQuest> quest = New<cspb::PlayerQuest>();
    quest->cfgID = id;
    quest->state = state;
    quest->cnt = count;
    return quest;
}

// With isAll the list stands for the whole chapter. The tests pass false to report a change to one
// quest after an earlier full list.
void Chapter(std::int32_t chapter, std::vector<Ptr<cspb::PlayerQuest>> quests, bool isAll = true)
{
    const Ptr<cspb::ChapterQuestNtf> ntf = New<cspb::ChapterQuestNtf>();
    ntf->chapterID = chapter;
    ntf->quests = std::move(quests);
    ntf->isAll = isAll;
    MessageMgr::HandleMessage(ntf);
}

void AllChaptersDone()
{
    const Ptr<cspb::ChapterQuestNtf> ntf = New<cspb::ChapterQuestNtf>();
    ntf->isAllFinish = true;
    MessageMgr::HandleMessage(ntf);
}

// The list holds function types, not config ids, hence FoodBarType. The flag decides what follows:
// a full list sets the state silently, while a partial one counts as an opening during play, with
// a request to the server and an announcement.
void Functions(std::vector<std::int32_t> opened, bool isAllData)
{
    const Ptr<cspb::FunctionOpenNtf> ntf = New<cspb::FunctionOpenNtf>();
    ntf->isAllData = isAllData;
    ntf->openedList = std::move(opened);
    MessageMgr::HandleMessage(ntf);
}

// Locks are looked up by the id kFoodBar but messages name the type, so this reads the one from
// the other in the config; the row must exist.
std::int32_t FoodBarType()
{
    return XCfg::FunctionOpen::I().Get(kFoodBar)->Typ;
}

// Resolving expected texts by key keeps the tests independent of the wording in the tables; it
// relies on the language chosen in SetUp.
std::string Text(const std::string& key)
{
    return LocalizationMgr::Get(key);
}

// The widgets checked with this are hidden by a scale of zero, so the active flag is not asked. A
// null node counts as hidden, and a parent's scale is not looked at.
bool Shown(const Ref<Node>& node)
{
    return node && node->LocalScale().x > 0;
}

/// The chapter task window, the HUD's quest panel and the HUD's locked functions over the sample tables. What the
/// client sends is recorded, as nothing is connected.
class ProgressWindows : public test::WindowTest
{
protected:
    void SetUp() override
    {
        ScriptCore::RegisterTypes();
        RegisterTypes();
        cspb::RegisterTypes();
        StartUi("",
                {"hud", "kit", "design", "config", "script", "management", "storm", "exploration", "engine", "gather",
                 "story", "unlock", "quest"},
                [](baker::Baker& baker) { baker.AddStep(std::make_unique<baker::TableStep>()); });
        // The hook goes in before a language is chosen, so that the texts are read through
        // ConfigUtil.
        LocalizationMgr::I18NLoadHook = [](const std::string& name) { return Cfg::ConfigUtil::LoadLanguage(name); };
        LocalizationMgr::Configure({});
        LocalizationMgr::SetCurrentLanguage("en");
        PlayerAssetMgr::I().Init();
        LPlayer::I().Init();
        RedPointMgr::I().Init();
        HudMgr::I().Init();
        FlyIconMgr().Init();
        ChapterTaskMgr::I().Init();
        // The unlocks run their sequences in the frames that the module manager relays.
        QEL::ModuleMgr::I().Register(FunctionOpenMgr::I());
        // With no connection a send reports this error, which the tests must tolerate; the hook
        // below still records the message.
        test::AllowError("MessageSendFailed");
        MessageMgr::LogMessageHandler = [this](const cspb::IMessage& message, std::string_view /*name*/) {
            Record(message);
            return false;
        };
    }

    void TearDown() override
    {
        // The hook captures this fixture, so it is taken out first. The managers then stop in the
        // reverse of the order in which SetUp started them.
        MessageMgr::LogMessageHandler = {};
        LocalizationMgr::I18NLoadHook = {};
        QEL::ModuleMgr::I().UnRegister(FunctionOpenMgr::I());
        ChapterTaskMgr::I().DeInit();
        FlyIconMgr().DeInit();
        HudMgr::I().DeInit();
        RedPointMgr::I().DeInit();
        LPlayer::I().DeInit();
        PlayerAssetMgr::I().DeInit();
        WindowTest::TearDown();
    }

    static FlyIcon::FlyIconMgr& FlyIconMgr() { return FlyIcon::FlyIconMgr::I(); }

    Ptr<UIHud> OpenHud() { return test::OpenCityHud(*this); }

    static int Flying()
    {
        return static_cast<int>(std::ranges::count_if(
            FlyIconMgr().FlyIcons(), [](const Ptr<FlyIcon::UIFlyIcon>& icon) { return icon->IsPlaying; }));
    }

    /// The rows of the window's quest list that are shown, by template.
    static std::vector<std::string> RowKinds(const Ptr<UIChapterTask>& window)
    {
        std::vector<std::string> kinds;
        for (const Ref<QELLoopListViewItem>& item : window->V->ScrollView->ShownItems()) {
            kinds.push_back(item->ItemPrefabName);
        }
        return kinds;
    }

    // The index is that of the item in the list, not its place on screen. The result is null when
    // no shown item has that index.
    static Ref<ChapterTaskItemComponent> Row(const Ptr<UIChapterTask>& window, int index)
    {
        const Ref<QELLoopListViewItem> item = window->V->ScrollView->GetShownItemByItemIndex(index);
        return item ? item->GetNode()->GetComponent<ChapterTaskItemComponent>() : nullptr;
    }

    std::vector<std::string> Sent;

private:
    // Only these three requests are noted, as a word and an id such as "quest 1002". An empty Sent
    // therefore means that none of the three went out, not that the client was silent.
    void Record(const cspb::IMessage& message)
    {
        if (const auto* quest = dynamic_cast<const cspb::ChapterQuestDrawRewardReq*>(&message)) {
            Sent.push_back("quest " + std::to_string(quest->questID));
        } else if (const auto* chapter = dynamic_cast<const cspb::ChapterQuestDrawChapterRewardReq*>(&message)) {
            Sent.push_back("chapter " + std::to_string(chapter->chapterID));
        } else if (const auto* shown = dynamic_cast<const cspb::FunctionOpenShowReq*>(&message)) {
            Sent.push_back("shown " + std::to_string(shown->funcType));
        }
    }
};

TEST_F(ProgressWindows, TheWindowListsTheQuestsInTheManagersOrderWithTheLockedOneAsALockedRow)
{
    // Raising a home waits for the storehouse's reward, and shows locked while the storehouse is listed and under way.
    Chapter(1, {Quest(kGatherWood, QuestState::QuestStateGotReward, 30),
                Quest(kStorehouse, QuestState::QuestStateNotReward, 1),
                Quest(kRaiseAHome, QuestState::QuestStateTracing)});
    OpenHud();
    Player.Tap("UIHud", "QuestIcon");
    Player.WaitFor("UIChapterTask");
    const Ptr<UIChapterTask> window = WndMgr::Get<UIChapterTask>();
    StepFrames(2);
    EXPECT_EQ(window->CurrChapterCfgId(), 1);
    // The message lists wood, storehouse, home; the window shows storehouse, home, wood. A reward
    // to draw comes first and a drawn quest last, so row 0 is the storehouse and row 2 the wood.
    EXPECT_THAT(RowKinds(window), ElementsAre("TaskItem", "LockItem", "TaskItem"));
    EXPECT_EQ(Player.Text("UIChapterTask", "ChapterDesc"),
              LocalizationMgr::Format("LC_QUEST_chapter_fort", 1) + Text("LC_CHAPTER_1"));

    // The storehouse waits to be drawn: its two rewards, its progress and a button that draws it.
    const Ref<ChapterTaskItemComponent> storehouse = Row(window, 0);
    ASSERT_TRUE(storehouse);
    EXPECT_EQ(storehouse->m_ProgressText->GetText(), "1/1");
    EXPECT_EQ(storehouse->m_ReceiveBtnText->GetText(), Text("LC_MENU_button_get"));
    // The row has more reward slots than rewards: slots 0 and 1 are in use, and slot 2 exists but
    // is hidden.
    EXPECT_EQ(storehouse->UsedRewardItems().size(), 2U);
    EXPECT_TRUE(Shown(storehouse->m_RewardItems[1]->GetNode()));
    EXPECT_FALSE(Shown(storehouse->m_RewardItems[2]->GetNode()));
    EXPECT_FALSE(Shown(storehouse->m_Check));

    // The wood is drawn: a check mark instead of the button and the progress.
    const Ref<ChapterTaskItemComponent> wood = Row(window, 2);
    ASSERT_TRUE(wood);
    EXPECT_TRUE(Shown(wood->m_Check));
    EXPECT_FALSE(Shown(wood->m_ReceiveBtn->GetNode()));
    EXPECT_EQ(wood->UsedRewardItems().size(), 1U);
    Screenshot("progress-chapter-window-rows");

    // The chapter's reward waits for the last quest: the button says so, greyed, and sends nothing.
    EXPECT_EQ(Player.Text("UIChapterTask", "ChapterReward/RewardBtn/Label"), Text("LC_MENU_button_get"));
    EXPECT_TRUE(window->V->GoChapterRewardBtn->GetComponent<QELImage>()->Grey());
    // A tip may still be queued or already be on screen, so both are counted. From an empty queue,
    // one queued gives 1 + 0 and one on screen gives 0 + 1, either way more than 0.
    const int tips = FloatTips::I().MsgToShowCount();
    Player.Tap("UIChapterTask", "ChapterReward/RewardBtn");
    EXPECT_GT(FloatTips::I().MsgToShowCount() + (Player.IsShown("UIFloatTips") ? 1 : 0), tips);
    EXPECT_TRUE(Sent.empty());

    // Drawing a quest sends its id and flies exactly its two rewards.
    Player.Tap(storehouse->m_ReceiveBtn->GetNode());
    EXPECT_THAT(Sent, ElementsAre("quest 1002"));
    EXPECT_EQ(Flying(), 2);
}

TEST_F(ProgressWindows, TheWindowFollowsTheChapterWhileShownAndListensNoMoreOnceHidden)
{
    Chapter(1,
            {Quest(kGatherWood, QuestState::QuestStateTracing, 10), Quest(kStorehouse, QuestState::QuestStateTracing)});
    const Ptr<UIChapterTask> window = Open<UIChapterTask>();
    StepFrames(2);
    EXPECT_EQ(window->TaskList().size(), 2U);
    EXPECT_EQ(window->V->ChapterScrollView->ItemTotalCount(), 2);
    // Kept to compare later: getting the very same item back after the update shows that the
    // rewards list was left alone.
    const Ref<QELLoopListViewItem> firstReward = window->V->ChapterScrollView->GetShownItemByItemIndex(0);
    EXPECT_EQ(Row(window, 0)->m_ReceiveBtnText->GetText(), Text("LC_MENU_button_goto"));
    const Vector2 rewardsAt = Row(window, 0)->m_RewardsRoot->AnchoredPosition();

    // A notification of the same chapter rebuilds the quests, not the chapter's rewards.
    Chapter(1, {Quest(kGatherWood, QuestState::QuestStateNotReward, 30)}, false);
    StepFrames(2);
    EXPECT_EQ(Row(window, 0)->m_RewardsRoot->AnchoredPosition(), rewardsAt) << "a row bound again stays in place";
    EXPECT_EQ(window->TaskList().front()->cfgID, kGatherWood);
    EXPECT_EQ(window->TaskList().front()->state, QuestState::QuestStateNotReward);
    EXPECT_EQ(window->V->ChapterScrollView->GetShownItemByItemIndex(0), firstReward);

    // Hidden, it hears nothing; shown again it shows the news, once.
    WndMgr::Hide<UIChapterTask>();
    StepFrames(2);
    Chapter(1, {Quest(kGatherWood, QuestState::QuestStateGotReward, 30),
                Quest(kStorehouse, QuestState::QuestStateGotReward, 1),
                Quest(kRaiseAHome, QuestState::QuestStateGotReward, 2)});
    // The old list still reads NotReward, although the message says GotReward. A window still
    // listening would have changed here.
    EXPECT_EQ(window->TaskList().front()->state, QuestState::QuestStateNotReward);
    const Ptr<UIChapterTask> again = Open<UIChapterTask>();
    StepFrames(2);
    EXPECT_EQ(again->TaskList().size(), 3U);
    // Rows shown again, with buttons that spring back to their own scale when enabled, keep those buttons hidden.
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(Shown(Row(again, row)->m_ReceiveBtn->GetNode())) << row;
        EXPECT_TRUE(Shown(Row(again, row)->m_Check)) << row;
    }
    // All three quests are drawn now, so the button is no longer grey and its label changes from
    // the plain get text to the one for receiving the chapter's reward.
    EXPECT_EQ(Player.Text("UIChapterTask", "ChapterReward/RewardBtn/Label"),
              Text("LC_QUEST_chapter_reward_receive_desc"));
    EXPECT_FALSE(again->V->GoChapterRewardBtn->GetComponent<QELImage>()->Grey());

    // Every quest drawn: the chapter's reward is drawn and the window goes.
    Player.Tap("UIChapterTask", "ChapterReward/RewardBtn");
    EXPECT_THAT(Sent, ElementsAre("chapter 1"));
    // The window closes on the tap itself, without waiting for an answer from the server.
    StepFrames(3);
    EXPECT_FALSE(Player.IsShown("UIChapterTask"));
}

TEST_F(ProgressWindows, TheHudShowsTheFirstQuestAndItsBadgeCountsTheRewardsThatWait)
{
    Chapter(1,
            {Quest(kGatherWood, QuestState::QuestStateTracing, 10), Quest(kStorehouse, QuestState::QuestStateTracing)});
    const Ptr<UIHud> hud = OpenHud();
    const Ptr<UIHudQuestContainer> panel = hud->Container<UIHudQuestContainer>();
    ASSERT_TRUE(panel);
    EXPECT_EQ(Player.Text("UIHud", "QuestContent"), "(10/30) " + Text("LC_QUEST_GATHER_WOOD_DESC"));
    EXPECT_FALSE(Shown(panel->V->ChapterTasksGetTips));
    // The badge counts rewards that wait, not quests: two under way give 0.
    EXPECT_EQ(RedPointMgr::I().GetValue("Root/Quest"), 0);

    // A finished quest comes first, lights its mark and the badge, and a tap draws it and flies its reward.
    Chapter(1, {Quest(kGatherWood, QuestState::QuestStateNotReward, 30)}, false);
    Step();
    EXPECT_EQ(Player.Text("UIHud", "QuestContent"), "(30/30) " + Text("LC_QUEST_GATHER_WOOD_DESC"));
    EXPECT_TRUE(Shown(panel->V->ChapterTasksGetTips));
    EXPECT_EQ(RedPointMgr::I().GetValue("Root/Quest"), 1);
    EXPECT_TRUE(panel->V->GoRedPoint->IsShow());
    Screenshot("progress-hud-quest-ready-panel");
    Player.Tap("UIHud", "QuestBg");
    EXPECT_THAT(Sent, ElementsAre("quest 1001"));
    EXPECT_EQ(Flying(), 1);

    // Every quest drawn: the panel offers the chapter's reward, which a tap draws.
    Chapter(1, {Quest(kGatherWood, QuestState::QuestStateGotReward, 30),
                Quest(kStorehouse, QuestState::QuestStateGotReward, 1),
                Quest(kRaiseAHome, QuestState::QuestStateGotReward, 2)});
    Step();
    EXPECT_EQ(Player.Text("UIHud", "QuestContent"), "Chapter 1: Settling in");
    // Three drawn quests add nothing; the 1 is the chapter's own reward.
    EXPECT_EQ(RedPointMgr::I().GetValue("Root/Quest"), 1);
    // Drops the "quest 1001" of the earlier tap, so the next comparison sees the chapter request
    // alone.
    Sent.clear();
    Player.Tap("UIHud", "QuestBg");
    EXPECT_THAT(Sent, ElementsAre("chapter 1"));

    // After the last chapter the panel says so, and its icon opens nothing.
    AllChaptersDone();
    Step();
    EXPECT_EQ(Player.Text("UIHud", "QuestContent"), Text("LC_QUEST_chapter_complete_tips"));
    EXPECT_EQ(RedPointMgr::I().GetValue("Root/Quest"), 0);
    Player.Tap("UIHud", "QuestIcon");
    StepFrames(3);
    EXPECT_FALSE(Player.IsShown("UIChapterTask"));
}

TEST_F(ProgressWindows, ALockedFunctionOfTheHudOpensWithItsAnnouncementWhoseTrailEndsOnIt)
{
    // An empty full list comes before the HUD opens, so the food bar starts out locked.
    Functions({}, true);
    const Ptr<UIHud> hud = OpenHud();
    const Ref<FunctionOpenComp> food = FunctionOpenMgr::I().GetFunction(kFoodBar);
    ASSERT_TRUE(food);
    EXPECT_TRUE(food->HasLock());
    EXPECT_TRUE(food->FuncNode()->GetComponent<QELImage>()->Grey());
    const int tips = FloatTips::I().MsgToShowCount();
    Player.Tap("UIHud", "RssFood/FunctionLock");
    EXPECT_GT(FloatTips::I().MsgToShowCount() + (Player.IsShown("UIFloatTips") ? 1 : 0), tips);
    Screenshot("progress-hud-food-locked-panel");

    // Opened during play: the server hears of it, the announcement plays, and the bar opens once it is gone.
    Functions({FoodBarType()}, false);
    // The request is sent as the notification is handled, before any frame runs and before the
    // announcement is seen.
    EXPECT_THAT(Sent, ElementsAre("shown " + std::to_string(FoodBarType())));
    Player.WaitFor("UIFunctionOpen");
    const Ptr<UIFunctionOpen> announcement = WndMgr::Get<UIFunctionOpen>();
    // The trail must end where the food bar's lock component sits; a start apart from the end
    // rules out a trail of no length.
    EXPECT_EQ(announcement->TrailEndPos(), food->GetNode()->Position());
    EXPECT_NE(announcement->TrailStartPos(), announcement->TrailEndPos());
    // The lock stays while the announcement is up. That is over within 3.2 s, and the lock goes in
    // the frames after it.
    EXPECT_TRUE(food->HasLock());
    RunFor(3.2);
    EXPECT_FALSE(Player.IsShown("UIFunctionOpen"));
    StepFrames(3);
    EXPECT_FALSE(food->HasLock());
    EXPECT_FALSE(food->FuncNode()->GetComponent<QELImage>()->Grey());
}

TEST_F(ProgressWindows, ACachedAnnouncementPlaysFromTheStartEachTimeAndHidesAgain)
{
    // Runs one announcement through its stages: the unlock effect at 0 s, the function shown with
    // its icon still scaling at 1.2 s, full size at 1.5 s, hidden at 3.2 s. On the second call the
    // first check would fail if the reused window kept the stage of its earlier run.
    const auto announce = [this] {
        const Ptr<FunctionOpen::UIFunctionOpenData> data = New<FunctionOpen::UIFunctionOpenData>();
        data->FuncId = kFoodBar;
        const Ptr<UIFunctionOpen> window = Open<UIFunctionOpen>(data);
        EXPECT_EQ(window->CurrentStage(), UIFunctionOpen::Stage::UnlockEffect);
        // The function's icon and name pop in as they appear.
        RunFor(1.2);
        EXPECT_EQ(window->CurrentStage(), UIFunctionOpen::Stage::ShowFunction);
        EXPECT_TRUE(window->V->AnimationUnlock->IsPlaying());
        EXPECT_NE(window->V->UnlockNode->LocalScale(), Vector3::One);
        RunFor(0.3);
        EXPECT_EQ(window->V->UnlockNode->LocalScale(), Vector3::One);
        RunFor(1.7);
        EXPECT_FALSE(Player.IsShown("UIFunctionOpen"));
        return window;
    };
    const Ptr<UIFunctionOpen> first = announce();
    EXPECT_EQ(announce(), first) << "the second announcement reuses the cached window";
}

TEST_F(ProgressWindows, AListThatArrivesAfterTheHudIsShownAtTheNextSceneLoad)
{
    OpenHud();
    const Ref<FunctionOpenComp> food = FunctionOpenMgr::I().GetFunction(kFoodBar);
    ASSERT_TRUE(food);
    EXPECT_TRUE(food->HasLock());
    // The flag makes this a full list, which the HUD already on screen does not take up: the bar
    // stays locked until OpenHud runs again.
    Functions({FoodBarType()}, true);
    StepFrames(2);
    EXPECT_TRUE(food->HasLock());
    OpenHud();
    EXPECT_FALSE(food->HasLock());
    // A full list leads to no "shown" request, unlike a function opened during play.
    EXPECT_TRUE(Sent.empty());
}

} // namespace
} // namespace Q7::ScriptGame
