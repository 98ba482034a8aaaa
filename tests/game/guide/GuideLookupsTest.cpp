/*
 * Runs guide nodes that look up a story or a chapter task, and nodes that check the state of what
 * was found. Server messages built by Stories and Quests fill ChoiceMgr and ChapterTaskMgr; a
 * lookup node then searches them by config id and leaves its find in the blackboard's TargetId.
 * The later nodes take their subject from that field, so a lookup, or a direct write to TargetId,
 * has to come before them. The HUD check is the exception: it carries its own key.
 */
#include "game/guide/nodes/GuideActions.h"
#include "game/guide/nodes/GuideConditions.h"

#include "game/RegisterTypes.h"
#include "game/guide/GuideModel.h"
#include "game/guide/ProgressTypes.h"
#include "game/guide/quest/ChapterTaskMgr.h"
#include "game/guide/story/ChoiceMgr.h"
#include "game/guide/story/UIChoice.h"
#include "net/messages/MessageMgr.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/chapter_quest.h"
#include "protocol/messages/common.h"
#include "protocol/messages/story.h"
#include "script/RegisterTypes.h"
#include "support/config/BakedTables.h"
#include "support/ui/WindowTest.h"
#include "ui/window/WndMgr.h"

#include <gtest/gtest.h>

#include <optional>

namespace Q7::ScriptGame::Guide {
namespace {

using ChapterTask::ChapterTaskMgr;
using Choice::ChoiceMgr;
using cspb::QuestState;
using engine::TaskStatus;
using QEL::MessageMgr;
using QEL::UI::WndMgr;

// A story of two plots, whose id is that of its first plot, and a chapter of two quests.
constexpr int64_t kStory = 1001;
// Both options belong to plot 1001, the one the stories below stand at. The rope is the option
// that leads on to plot 1002.
constexpr int32_t kRope = 100101;
constexpr int32_t kLeave = 100102;

constexpr std::string_view kTables = R"yaml(
table StoryPlot:
  1001: {Options: [100101, 100102]}
  1002: {Options: [100201]}
table StoryPlotOption:
  100101: {NextPlotID1: [[1002, 1]]}
  100102: {}
  100201: {}
table ChapterQuest:
  301: {ChapterID: 3, Fort: 1, Count: 1}
  302: {ChapterID: 3, Fort: 2, Count: 1}
)yaml";

class GuideLookupsTest : public test::WindowTest
{
protected:
    // The tables are in place before the managers start and before a message arrives, since the
    // ids in those messages refer to rows of these tables. The blackboard comes last and is new
    // for each test, so TargetId starts at 0.
    void SetUp() override
    {
        ScriptCore::RegisterTypes();
        ScriptGame::RegisterTypes();
        RegisterProgressTypes();
        cspb::RegisterTypes();
        test::AllowError("Look.atlas");
        test::AllowError("Image not found");
        StartUi("", {"story", "kit", "engine"});
        Tables.emplace(kTables);
        MessageMgr::LogMessageHandler = [](const cspb::IMessage&, std::string_view) { return false; };
        ChoiceMgr::I().Init();
        ChapterTaskMgr::I().Init();
        GuideModel::I().BlackBoard = New<GuideTreeBlackBoard>();
    }

    // Takes things down in about the reverse order: the managers stop while the tables still
    // exist, and the tables go before the base class ends the UI.
    void TearDown() override
    {
        GuideModel::I().BlackBoard = nullptr;
        ChapterTaskMgr::I().DeInit();
        ChoiceMgr::I().DeInit();
        MessageMgr::LogMessageHandler = {};
        Tables.reset();
        WindowTest::TearDown();
    }

    // Sends the story list as the server would. One number serves as the story's id, its config id
    // and the config id of its current plot, so a pair such as {1001, false} gives a running story
    // 1001 at plot 1001. The narrowing casts hold because the ids used here fit in 32 bits.
    static void Stories(std::vector<std::pair<int64_t, bool>> stories)
    {
        cspb::StoryNtf ntf;
        for (const auto& [id, isEnd] : stories) {
            const auto story = ntf.stories.emplace_back(New<cspb::Story>());
            story->id = id;
            story->cfgID = static_cast<int32_t>(id);
            story->isEnd = isEnd;
            story->curPolt = New<cspb::Polt>();
            story->curPolt->cfgID = static_cast<int32_t>(id);
        }
        ChoiceMgr::I().OnStoryNtf(ntf);
    }

    static void Quests(std::vector<std::pair<int32_t, QuestState>> quests)
    {
        cspb::ChapterQuestNtf ntf;
        ntf.chapterID = 3;
        // The message is marked as the complete list for chapter 3. Sending it with no quests
        // therefore clears what an earlier call listed, which the HUD check relies on at its end.
        ntf.isAll = true;
        for (const auto& [id, state] : quests) {
            const auto quest = ntf.quests.emplace_back(New<cspb::PlayerQuest>());
            quest->cfgID = id;
            quest->state = state;
        }
        ChapterTaskMgr::I().OnRecieveChapterTaskNtf(ntf);
    }

    /// Runs a guide node to its answer: an action takes one tick to start, a condition answers at once.
    template <class Node>
    static TaskStatus Run(Node& node)
    {
        node.OnStart();
        TaskStatus status = node.OnUpdate();
        // Allows three more ticks after the first, four in all. A node that never answers comes
        // back as Running and fails the comparison in the test. OnEnd is not called here.
        for (int tick = 0; status == TaskStatus::Running && tick < 3; ++tick) {
            status = node.OnUpdate();
        }
        return status;
    }

    // Success is only half of the result: the id that was found is in the blackboard, where Target
    // reads it. Each call uses a new node, so nothing carries over but the blackboard.
    static TaskStatus Lookup(GuideSetBlackBoardEntityId::ObjectType type, int32_t cfgId)
    {
        GuideSetBlackBoardEntityId lookup;
        lookup.GameEntityType = type;
        lookup.MainCfgId = cfgId;
        return Run(lookup);
    }

    // Compares a number with the state of whatever TargetId names at this moment. The number is an
    // option id for a story and a QuestState value for a chapter task.
    static TaskStatus Check(GuideBlackBoardConditionList::ConditionType type, int32_t number)
    {
        GuideBlackBoardConditionList check;
        check.CType = type;
        check.Number = number;
        return Run(check);
    }

    static int64_t Target() { return GuideModel::I().BlackBoard->TargetId; }

    // Optional, so that the tables can be created after the UI has started and dropped before it
    // ends, rather than live as long as the fixture.
    std::optional<test::BakedTables> Tables;
};

TEST_F(GuideLookupsTest, TheBlackboardFindsAStoryByItsConfigAndTheGuideOpensIt)
{
    using Type = GuideSetBlackBoardEntityId::ObjectType;
    Stories({{kStory, false}});
    // No story has the config id 2002, so the lookup fails and TargetId keeps its starting value
    // of 0.
    EXPECT_EQ(Lookup(Type::StoryEvent, 2002), TaskStatus::Failure);
    EXPECT_EQ(Target(), 0);
    EXPECT_EQ(Lookup(Type::StoryEvent, static_cast<int32_t>(kStory)), TaskStatus::Success);
    EXPECT_EQ(Target(), kStory);

    GuideActionList open;
    open.Type = GuideActionList::ActionType::StoryChoice;
    EXPECT_EQ(Run(open), TaskStatus::Success);
    // The window loads over several frames. Its data is read only once it exists and has finished
    // loading.
    PumpUntil([] { return WndMgr::Get<Choice::UIChoice>() && !WndMgr::Get<Choice::UIChoice>()->IsLoading(); });
    const auto window = WndMgr::Get<Choice::UIChoice>();
    ASSERT_TRUE(window && window->IsLogicShown());
    EXPECT_EQ(window->GetData()->StoryId, kStory);
    EXPECT_EQ(window->GetData()->CurPlot->cfgID, kStory);

    // A story that has ended opens nothing; the guide goes on all the same.
    WndMgr::Hide<Choice::UIChoice>();
    // The same id arrives again, now ended. TargetId still holds 1001 from the lookup above, so
    // the open node asks for this very story a second time.
    Stories({{kStory, true}});
    test::ExpectError("the story with id:1001 has ended,can not open story.Please check.");
    EXPECT_EQ(Run(open), TaskStatus::Success);
    Step();
    // The window object may still exist after Hide, so the check accepts either no window or one
    // that is not shown.
    const auto after = WndMgr::Get<Choice::UIChoice>();
    EXPECT_FALSE(after && after->IsLogicShown());
}

TEST_F(GuideLookupsTest, TheStoryOptionCheckComparesTheLastChoiceWithTheBlackboardsStory)
{
    using Type = GuideBlackBoardConditionList::ConditionType;
    Stories({{kStory, false}});
    GuideModel::I().BlackBoard->TargetId = kStory;
    EXPECT_EQ(Check(Type::StoryOption, kRope), TaskStatus::Failure) << "no choice yet";

    // The choice counts as soon as it is made: the check succeeds here before any answer from the
    // server has been handled.
    ChoiceMgr::I().StoryMakeChoice({.StoryId = kStory, .OptionId = kRope, .StoryCfgId = static_cast<int32_t>(kStory)});
    EXPECT_EQ(Check(Type::StoryOption, kRope), TaskStatus::Success);
    EXPECT_EQ(Check(Type::StoryOption, kLeave), TaskStatus::Failure);
    // The last choice is still the rope, but it was made in story 1001. With another story as the
    // target the same option id no longer matches.
    GuideModel::I().BlackBoard->TargetId = 2002;
    EXPECT_EQ(Check(Type::StoryOption, kRope), TaskStatus::Failure) << "another story";

    // The answer ends the story, and with it the choice that the check saw.
    GuideModel::I().BlackBoard->TargetId = kStory;
    cspb::StoryChoiceOptionNtf answer;
    answer.storyID = kStory;
    answer.optionID = kRope;
    answer.isEnd = true;
    ChoiceMgr::I().OnStoryChoiceOptionNtf(answer);
    EXPECT_EQ(Check(Type::StoryOption, kRope), TaskStatus::Failure);
}

TEST_F(GuideLookupsTest, ChapterTasksAreFoundByConfigAndCheckedByState)
{
    using Type = GuideSetBlackBoardEntityId::ObjectType;
    using Condition = GuideBlackBoardConditionList::ConditionType;
    // The unfinished task is sent first on purpose. The HUD checks below expect 302 in front,
    // which shows that order comes from the state and not from the message.
    Quests({{301, QuestState::QuestStateTracing}, {302, QuestState::QuestStateNotReward}});

    EXPECT_EQ(Lookup(Type::ChapterTask, 999), TaskStatus::Failure);
    EXPECT_EQ(Lookup(Type::ChapterTask, 301), TaskStatus::Success);
    EXPECT_EQ(Target(), 301);
    EXPECT_EQ(Check(Condition::ChapterTaskState, static_cast<int32_t>(QuestState::QuestStateTracing)),
              TaskStatus::Success);
    EXPECT_EQ(Check(Condition::ChapterTaskState, static_cast<int32_t>(QuestState::QuestStateNotReward)),
              TaskStatus::Failure);
    // A task that is not listed reads as state 0.
    GuideModel::I().BlackBoard->TargetId = 999;
    // TargetId is set by hand because a lookup of 999 fails and would not store it.
    EXPECT_EQ(Check(Condition::ChapterTaskState, 0), TaskStatus::Success);

    // The HUD shows the first of the ordered tasks: a finished one before one in progress.
    const auto hudTask = [](int32_t key, QuestState state) {
        // Succeeds only if the task in front has both this key and this state. Task 301 fails
        // although its state is right, as it is not in front, and 302 fails when asked for the
        // wrong state.
        GuideConditionList check;
        check.CType = GuideConditionList::ConditionType::HudChapterTask;
        check.Key = key;
        check.Number = static_cast<int32_t>(state);
        return Run(check);
    };
    EXPECT_EQ(hudTask(302, QuestState::QuestStateNotReward), TaskStatus::Success);
    EXPECT_EQ(hudTask(301, QuestState::QuestStateTracing), TaskStatus::Failure);
    EXPECT_EQ(hudTask(302, QuestState::QuestStateTracing), TaskStatus::Failure);
    Quests({});
    EXPECT_EQ(hudTask(302, QuestState::QuestStateNotReward), TaskStatus::Failure) << "no task at all";
}

} // namespace
} // namespace Q7::ScriptGame::Guide
