#include "game/guide/quest/ChapterTaskMgr.h"

#include "engine/streams/CompositeDisposable.h"
#include "net/messages/MessageMgr.h"
#include "protocol/messages/chapter_quest.h"
#include "protocol/messages/common.h"
#include "support/base/ExpectedErrors.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame::ChapterTask {
namespace {

using cspb::QuestState;
using testing::ElementsAre;

/// A quest and the state that the server gives it.
struct Told
{
    std::int32_t Id;
    QuestState State;
    std::int64_t Count = 0;
};

/// Chapter 1 holds quests 11 to 15, whose `Fort` runs the other way from their ids, and 16 to 18 whose show
/// conditions ask for other quests: 16 for 12 drawn, 17 for 18 finished, 18 for 11 drawn. Chapter 2 holds 21.
class ChapterTaskMgrTest : public test::CoreTest
{
protected:
    void SetUp() override
    {
        CoreTest::SetUp();
        ChapterTaskMgr::I().Init();
    }

    void TearDown() override
    {
        ChapterTaskMgr::I().DeInit();
        CoreTest::TearDown();
    }

    static void Tell(std::int32_t chapter, const std::vector<Told>& quests, bool isAll = true)
    {
        const Ptr<cspb::ChapterQuestNtf> ntf = New<cspb::ChapterQuestNtf>();
        ntf->chapterID = chapter;
        ntf->isAll = isAll;
        for (const Told& told : quests) {
            const Ptr<cspb::PlayerQuest> quest = ntf->quests.emplace_back(New<cspb::PlayerQuest>());
            quest->cfgID = told.Id;
            quest->state = told.State;
            quest->cnt = told.Count;
        }
        MessageMgr::HandleMessage(ntf);
    }

    static void AllChaptersDone()
    {
        const Ptr<cspb::ChapterQuestNtf> ntf = New<cspb::ChapterQuestNtf>();
        ntf->isAllFinish = true;
        MessageMgr::HandleMessage(ntf);
    }

    /// The listed quests in order, as id and state.
    static std::vector<std::pair<std::int32_t, QuestState>> Listed()
    {
        std::vector<std::pair<std::int32_t, QuestState>> listed;
        for (const Ptr<cspb::PlayerQuest>& quest : ChapterTaskMgr::I().GetChapterTaskData()) {
            listed.emplace_back(quest->cfgID, quest->state);
        }
        return listed;
    }

    static ChapterTaskMgr& Tasks() { return ChapterTaskMgr::I(); }

    test::BakedTables Tables{R"yaml(
table Chapter: {1: {Fort: 1}, 2: {Fort: 2}}
table ChapterQuest:
  11: {ChapterID: 1, Fort: 5, Count: 1}
  12: {ChapterID: 1, Fort: 4, Count: 1}
  13: {ChapterID: 1, Fort: 3, Count: 1}
  14: {ChapterID: 1, Fort: 2, Count: 1}
  15: {ChapterID: 1, Fort: 2, Count: 1}
  16: {ChapterID: 1, Fort: 6, Count: 1, UpgradeCondition: "ConditionChapterQuest(questCfgID == 12)"}
  17: {ChapterID: 1, Fort: 7, Count: 3, UpgradeCondition: "ConditionChapterQuest(finshQuestCfgID == 18)"}
  18: {ChapterID: 1, Fort: 8, Count: 1, UpgradeCondition: "ConditionChapterQuest(questCfgID == 11)"}
  21: {ChapterID: 2, Fort: 1, Count: 1}
)yaml"};
};

TEST_F(ChapterTaskMgrTest, QuestsListByStateThenFortThenIdSoThatNoneCollapse)
{
    Tell(1, {{11, QuestState::QuestStateGotReward},
             {12, QuestState::QuestStateNone},
             {13, QuestState::QuestStateTracing},
             {15, QuestState::QuestStateNotReward},
             {14, QuestState::QuestStateNotReward}});
    // 14 and 15 share their state and `Fort`: both are listed, the lower id first, and both are counted.
    EXPECT_THAT(Listed(),
                ElementsAre(std::pair{14, QuestState::QuestStateNotReward},
                            std::pair{15, QuestState::QuestStateNotReward},
                            std::pair{13, QuestState::QuestStateTracing}, std::pair{12, QuestState::QuestStateNone},
                            std::pair{11, QuestState::QuestStateGotReward}));
    EXPECT_EQ(Tasks().GetFirstTask()->cfgID, 14);
    EXPECT_EQ(Tasks().GetAvailableRewardTaskCount(), 2);
    EXPECT_FALSE(Tasks().IsCurChapterRewardFinsh());

    // A quest that changes state moves: it is taken out under its old state, not left behind.
    Tell(1, {{13, QuestState::QuestStateNotReward, 1}}, false);
    EXPECT_EQ(Listed().size(), 5U);
    EXPECT_EQ(Listed()[2], (std::pair{13, QuestState::QuestStateNotReward}));
    EXPECT_EQ(Tasks().GetTaskById(13)->cnt, 1);
}

TEST_F(ChapterTaskMgrTest, AQuestWaitsForItsConditionsShowingLockedBehindAQuestUnderWay)
{
    // 16 waits for 12 to be drawn: locked while 12 is listed and under way.
    Tell(1, {{12, QuestState::QuestStateTracing}, {16, QuestState::QuestStateTracing}});
    EXPECT_THAT(Listed(),
                ElementsAre(std::pair{12, QuestState::QuestStateTracing}, std::pair{16, QuestState::QuestStateNone}));

    // Behind a quest that is not listed, or not begun, it is not listed at all.
    Tell(1, {{16, QuestState::QuestStateTracing}});
    EXPECT_TRUE(Listed().empty());
    EXPECT_FALSE(Tasks().GetTaskById(16));
    Tell(1, {{12, QuestState::QuestStateNone}, {16, QuestState::QuestStateTracing}});
    EXPECT_THAT(Listed(), ElementsAre(std::pair{12, QuestState::QuestStateNone}));

    // Once 12 is drawn, the next notification shows 16 with the state that the server gave it; 0 becomes 1.
    Tell(1, {{12, QuestState::QuestStateTracing}, {16, QuestState::QuestStateNotReward, 1}});
    Tell(1, {{12, QuestState::QuestStateGotReward}}, false);
    EXPECT_EQ(Tasks().GetTaskById(16)->state, QuestState::QuestStateNotReward);
    Tell(1, {{12, QuestState::QuestStateGotReward}, {16, QuestState::QuestStateNone}});
    EXPECT_EQ(Tasks().GetTaskById(16)->state, QuestState::QuestStateTracing);
}

TEST_F(ChapterTaskMgrTest, AQuestShownByAnotherOfTheSameNotificationTakesItsStateFromItsCount)
{
    // 18 shows once 11 is drawn; 17, walked before it, shows only in the pass after, by its count against 3.
    Tell(1, {{11, QuestState::QuestStateGotReward},
             {17, QuestState::QuestStateTracing, 3},
             {18, QuestState::QuestStateNotReward, 1}});
    EXPECT_EQ(Tasks().GetTaskById(18)->state, QuestState::QuestStateNotReward);
    EXPECT_EQ(Tasks().GetTaskById(17)->state, QuestState::QuestStateNotReward);

    Tell(1, {{11, QuestState::QuestStateGotReward},
             {17, QuestState::QuestStateNone, 2},
             {18, QuestState::QuestStateNotReward, 1}});
    EXPECT_EQ(Tasks().GetTaskById(17)->state, QuestState::QuestStateTracing);
}

TEST_F(ChapterTaskMgrTest, TheBadgeCountsDrawableQuestsAndTheChapterOnceEveryQuestIsFinished)
{
    struct Case
    {
        std::vector<Told> Quests;
        int Count;
        bool Drawable;
    };
    const std::vector<Case> cases = {
        {{{11, QuestState::QuestStateNotReward},
          {12, QuestState::QuestStateNotReward},
          {13, QuestState::QuestStateGotReward}},
         3,
         true},
        {{{11, QuestState::QuestStateNotReward}, {12, QuestState::QuestStateTracing}}, 1, false},
        {{{11, QuestState::QuestStateNone}}, 0, false},
        {{}, 1, true},
    };
    for (const Case& test : cases) {
        Tell(1, test.Quests);
        EXPECT_EQ(Tasks().GetAvailableRewardTaskCount(), test.Count) << test.Quests.size();
        EXPECT_EQ(Tasks().IsCurChapterRewardFinsh(), test.Drawable) << test.Quests.size();
    }
}

TEST_F(ChapterTaskMgrTest, ItPublishesEveryNotificationAndANewChapterOnlyWhenItChanges)
{
    std::vector<std::int32_t> chapters;
    int notifications = 0;
    engine::CompositeDisposable subscriptions;
    Tasks().OnChapterIdChange().Subscribe([&](std::int32_t id) { chapters.push_back(id); }).AddTo(subscriptions);
    Tasks().OnGetChapterQuest().Subscribe([&](const cspb::ChapterQuestNtf&) { ++notifications; }).AddTo(subscriptions);

    Tell(1, {{11, QuestState::QuestStateTracing}});
    Tell(1, {{11, QuestState::QuestStateNotReward}}, false);
    Tell(2, {{21, QuestState::QuestStateTracing}});
    EXPECT_THAT(chapters, ElementsAre(1, 2));
    EXPECT_EQ(notifications, 3);
    EXPECT_EQ(Tasks().CurrChapterCfgId(), 2);
    EXPECT_EQ(Listed().size(), 1U);

    // The last chapter done: nothing is listed or waits, and the notification is still published.
    AllChaptersDone();
    EXPECT_EQ(notifications, 4);
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(Tasks().GetAvailableRewardTaskCount(), 0);
    EXPECT_EQ(Tasks().CurrChapterCfgId(), 0);
    EXPECT_TRUE(Tasks().IsFinshAllTask());
    EXPECT_FALSE(Tasks().GetFirstTask());
}

TEST_F(ChapterTaskMgrTest, AQuestWithoutItsRowIsDroppedWithAnError)
{
    test::ExpectError("ChapterQuest cfg is null:99,Please check config");
    Tell(1, {{99, QuestState::QuestStateNotReward}, {11, QuestState::QuestStateTracing}});
    EXPECT_THAT(Listed(), ElementsAre(std::pair{11, QuestState::QuestStateTracing}));
    EXPECT_FALSE(Tasks().GetTaskById(99));
}

TEST_F(ChapterTaskMgrTest, ALogOutForgetsTheChaptersSoTheNextAccountStartsFromNothing)
{
    Tell(1, {{11, QuestState::QuestStateNotReward}, {12, QuestState::QuestStateTracing}});
    AllChaptersDone();
    Tasks().DeInit();
    EXPECT_FALSE(Tasks().IsFinshAllTask());
    EXPECT_EQ(Tasks().CurrChapterCfgId(), 0);
    EXPECT_EQ(Tasks().GetAvailableRewardTaskCount(), 0);
    EXPECT_TRUE(Tasks().IsCurChapterRewardFinsh());
    // Its handler went with it: until the next log-in nothing is taken in.
    Tell(1, {{11, QuestState::QuestStateNotReward}});
    EXPECT_TRUE(Listed().empty());

    Tasks().Init();
    Tell(1, {{11, QuestState::QuestStateNotReward}});
    EXPECT_EQ(Listed().size(), 1U);
    EXPECT_FALSE(Tasks().IsFinshAllTask());
}

} // namespace
} // namespace Q7::ScriptGame::ChapterTask
