/*
 * Tests the model that keeps which guides are started, weak or finished, and the break point step.
 * Init takes the server's progress, or null for none; triggers and ends then move guides between
 * the lists, and DeInit marks the log-out. The fixture listens on both outlets of the model,
 * requests to the server in Sent and events to the game in Events, as short texts. Tests compare
 * these with the lists, so a change in the order or number of messages shows up.
 */
#include "game/guide/GuideModel.h"

#include "base/text/Format.h"
#include "config/records/Condition.h"
#include "config/tables/conditions.h"
#include "core/events/ConnectionEvents.h"
#include "core/events/EventMgr.h"
#include "game/kit/config/ConditionChecker.h"
#include "net/events/NetEventMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/player.h"
#include "support/config/BakedTables.h"
#include "support/core/CoreTest.h"

#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame::Guide {
namespace {

using QEL::EventMgr;
using QEL::MessageMgr;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr const char* kListener = "GuideModelTest";

// 1 and 2 are forced, 3 is weak; 4 waits for guide 1 to be finished.
constexpr std::string_view kTables = R"yaml(
table Direction:
  1: {IsForced: true, GuideType: GuideType.InnerCity}
  2: {IsForced: true}
  3: {IsForced: false}
  4: {IsForced: true, Condition: "ConditionFTEFinish(cfgID == 1)"}
)yaml";

class GuideModelTest : public test::CoreTest
{
protected:
    void SetUp() override
    {
        cspb::RegisterTypes();
        // Turns each guide request into a line such as "start 1" or "step 110 True". Requests of
        // other types are left out of the record, so they cannot upset the exact comparisons.
        MessageMgr::LogMessageHandler = [this](const cspb::IMessage& message, std::string_view /*name*/) {
            if (const auto* start = dynamic_cast<const cspb::StartGuideReq*>(&message)) {
                Sent.push_back(Format("start {0}", start->guideID));
            } else if (const auto* finish = dynamic_cast<const cspb::FinishGuideReq*>(&message)) {
                Sent.push_back(Format("finish {0}", finish->guideID));
            } else if (const auto* step = dynamic_cast<const cspb::StartGuideStepReq*>(&message)) {
                Sent.push_back(Format("step {0} {1}", step->stepID, step->isBreaking));
            }
            return false;
        };
        EventMgr::I().RegisterEvent(kListener, [this](const TEventOnGuideDataChange& event) {
            Events.push_back(Format("{0} {1}", event.IsEnd ? "end" : "trigger", event.GuideId));
        });
    }

    void TearDown() override
    {
        // The handler and the listener capture this fixture, while the singletons holding them
        // live on. Both are removed first, so the DeInit that follows, and later tests, cannot
        // call into a destroyed object.
        MessageMgr::LogMessageHandler = {};
        EventMgr::I().UnregisterEvent(kListener);
        Model.DeInit();
        CoreTest::TearDown();
    }

    // Builds the progress message of a log-in: started guides, finished guides and the break
    // point, where the tests pass 0 for none.
    static Ptr<cspb::GuideNtf> Progress(std::vector<int32_t> started, std::vector<int32_t> finished, int32_t breakPoint)
    {
        auto ntf = New<cspb::GuideNtf>();
        ntf->curGuideIDs = std::move(started);
        ntf->finishGuideIDs = std::move(finished);
        ntf->curBreakingStepID = breakPoint;
        return ntf;
    }

    test::BakedTables Tables{kTables};
    // The model is a singleton shared by the tests. Each test begins with its own Init, and
    // TearDown ends with DeInit, to keep them apart.
    GuideModel& Model = GuideModel::I();
    std::vector<std::string> Sent;
    std::vector<std::string> Events;
};

TEST_F(GuideModelTest, TakesTheServersProgressOrNothing)
{
    // Null stands for a player without progress. It still leaves a usable model: empty lists,
    // break point 0 and a blackboard.
    Model.Init(nullptr);
    EXPECT_THAT(Model.GetStartList(), IsEmpty());
    EXPECT_FALSE(Model.HasForceGuide());
    EXPECT_EQ(Model.GetBreakPointId(), 0);
    ASSERT_TRUE(Model.BlackBoard);

    Model.Init(Progress({2}, {1}, 105));
    EXPECT_TRUE(Model.HasForceGuide());
    EXPECT_TRUE(Model.CheckGuideIsFinished(1));
    EXPECT_FALSE(Model.CheckGuideIsFinished(2));
    // With the break point at 105, step 105 itself counts as passed and 106 does not. A guide is
    // not new once it is started or finished, hence 2 and 1 but not 3.
    EXPECT_TRUE(Model.CheckStepIdIsPass(105));
    EXPECT_FALSE(Model.CheckStepIdIsPass(106));
    EXPECT_TRUE(Model.CheckIsNotNew(1));
    EXPECT_TRUE(Model.CheckIsNotNew(2));
    EXPECT_FALSE(Model.CheckIsNotNew(3));
}

TEST_F(GuideModelTest, ForcedGuidesTalkToTheServerAndWeakOnesDoNot)
{
    Model.Init(nullptr);
    Model.TriggerGuide(1);
    Model.TriggerGuide(3);
    EXPECT_THAT(Model.GetStartList(), ElementsAre(1));
    EXPECT_THAT(Model.GetWeakList(), ElementsAre(3));

    Model.RequestGuideEnd(3);
    Model.RequestGuideEnd(1);
    // Ending guide 1 twice sends one finish request and lists it as finished once, yet the end
    // event fires both times. Listeners have to cope with a repeated end.
    Model.RequestGuideEnd(1);
    EXPECT_THAT(Model.GetWeakList(), IsEmpty());
    EXPECT_THAT(Model.GetStartList(), IsEmpty());
    EXPECT_THAT(Model.GetFinishList(), ElementsAre(1));
    EXPECT_THAT(Sent, ElementsAre("start 1", "finish 1"));
    EXPECT_THAT(Events, ElementsAre("trigger 1", "trigger 3", "end 3", "end 1", "end 1"));
}

TEST_F(GuideModelTest, OnlyNewGuidesWhoseConditionsHoldAreTriggered)
{
    Model.Init(Progress({2}, {}, 0));
    // Guide 2 is refused because it is already started, guide 4 because guide 1 is not finished
    // yet.
    Model.RequestTriggerGuide(2);
    Model.RequestTriggerGuide(4);
    EXPECT_THAT(Events, IsEmpty());

    Model.TriggerGuide(1);
    Model.RequestGuideEnd(1);
    // Guide 1 is finished by now and so is not started again, while the same finish makes the
    // condition of 4 hold. It joins behind guide 2, which came with the log-in.
    Model.RequestTriggerGuide(1);
    Model.RequestTriggerGuide(4);
    EXPECT_THAT(Model.GetStartList(), ElementsAre(2, 4));

    // A guide that the table lacks is reported by the table and changes nothing.
    Model.RequestTriggerGuide(99);
    EXPECT_EQ(Log.Count("Config Direction id:99 not found!"), 1);
    EXPECT_THAT(Model.GetStartList(), ElementsAre(2, 4));
}

TEST_F(GuideModelTest, NothingIsTriggeredBetweenLogOutAndTheNextLogIn)
{
    Model.Init(Progress({}, {1}, 0));
    Model.DeInit();
    // After DeInit neither guide may start. Guide 1 was finished before the log-out, so the model
    // must not take it for a new one, and guide 2 starts only after the next Init.
    Model.RequestTriggerGuide(1);
    Model.RequestTriggerGuide(2);
    EXPECT_THAT(Model.GetStartList(), IsEmpty());
    EXPECT_THAT(Sent, IsEmpty());

    Model.Init(nullptr);
    Model.RequestTriggerGuide(2);
    EXPECT_THAT(Model.GetStartList(), ElementsAre(2));
}

TEST_F(GuideModelTest, AStepWaitsForItsAnswerUntilTheConnectionComesBackOrThePlayerLeaves)
{
    Model.Init(nullptr);
    Model.RequestGuideStepStart(110, true);
    // The break point follows the latest step flagged as breaking, even to a lower number: 110,
    // then 104. Step 120 is not flagged and leaves it at 104.
    Model.RequestGuideStepStart(104, true);
    Model.RequestGuideStepStart(120, false);
    EXPECT_EQ(Model.GetBreakPointId(), 104);
    EXPECT_THAT(Sent, ElementsAre("step 110 True", "step 104 True", "step 120 False"));
    EXPECT_TRUE(MessageMgr::IsSending<cspb::StartGuideStepReq>());

    MessageMgr::HandleMessage(New<cspb::StartGuideStepAck>());
    EXPECT_FALSE(MessageMgr::IsSending<cspb::StartGuideStepReq>());

    // The connection breaks while a step waits. What the reconnect goes through before its log-in leaves the step
    // waiting, or the tree would send its next step to a connection that refuses it; only the log-in lets it go on,
    // and the lost step is not sent again.
    Model.RequestGuideStepStart(121, false);
    const std::vector<std::pair<std::string, std::function<void()>>> beforeTheLogIn = {
        {"the connection's loss", [] { QEL::NetEventMgr::I().Trigger(QEL::NetEventType::HeartBeatMiss); }},
        {"the reconnect's start", [] { QEL::NetEventMgr::I().Trigger(QEL::NetEventType::ReConnecting); }},
        {"the entrance's answer", [] { EventMgr::I().FireEvent({}, QEL::TEventReconnectSuccess{}); }},
        {"the blurred screen", [] { EventMgr::I().FireEvent("UIBlurScreen", QEL::TEventReconnectSuccess{}); }},
    };
    // The events are raised one after another against the same waiting step, so each must leave it
    // waiting for the next to prove anything. The name tells which one failed.
    for (const auto& [name, raise] : beforeTheLogIn) {
        raise();
        EXPECT_TRUE(MessageMgr::IsSending<cspb::StartGuideStepReq>()) << name;
    }
    QEL::NetEventMgr::I().Trigger(QEL::NetEventType::LoginSuccess);
    EXPECT_FALSE(MessageMgr::IsSending<cspb::StartGuideStepReq>());
    // The four are steps 110, 104, 120 and 121, each sent once.
    EXPECT_THAT(Sent, testing::SizeIs(4)); // the step is not sent again

    // A new step is put in flight so that DeInit has one to give up. Otherwise the wait would last
    // into the next log-in.
    Model.RequestGuideStepStart(122, false);
    Model.DeInit();
    EXPECT_FALSE(MessageMgr::IsSending<cspb::StartGuideStepReq>());
}

TEST_F(GuideModelTest, TheFinishedGuideConditionNamesFinishedGuides)
{
    Model.Init(Progress({}, {1, 2}, 0));
    const auto condition = [](std::vector<int64_t> ids) {
        Cfg::Condition result;
        result.Name = XCfg::ConditionName::I().ConditionFTEFinish();
        // Adds one filter per id, and the condition holds only if every one of them names a
        // finished guide. Without filters it holds, while {1, 3} fails on 3 alone.
        for (const int64_t id : ids) {
            result.Filters.push_back(Cfg::CmpExpression{.FieldName = "cfgID", .Op = "==", .Value = id});
        }
        return result;
    };
    const Cfg::Condition none = condition({});
    const Cfg::Condition finished = condition({1, 2});
    const Cfg::Condition open = condition({1, 3});
    EXPECT_TRUE(ConditionChecker::Check(&none));
    EXPECT_TRUE(ConditionChecker::Check(&finished));
    EXPECT_FALSE(ConditionChecker::Check(&open));
}

} // namespace
} // namespace Q7::ScriptGame::Guide
