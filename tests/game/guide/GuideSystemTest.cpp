/*
 * Plays whole guides: the model lists them, GuideSystem picks one and runs its behaviour tree, and
 * GuideTriggerSystem starts those that are due. The trees, tables and mask window are small ones
 * defined here, and Sent records the requests to the server. Tests fill the model with Start
 * before they create a system, because the system picks its guide as it is created. No server
 * answers by itself, so a tree halts at a step report until PlayAnswering or a log-in releases it.
 * The last test goes through GuideModule, which creates both systems on entering the city.
 */
#include "game/guide/GuideSystem.h"

#include "base/text/Format.h"
#include "core/events/ConnectionEvents.h"
#include "core/events/EventMgr.h"
#include "core/module/ModuleMgr.h"
#include "core/resource/DisplayKeyMap.h"
#include "core/singleton/SingletonConfig.h"
#include "game/RegisterTypes.h"
#include "game/guide/GuideModel.h"
#include "game/guide/GuideModule.h"
#include "game/guide/GuideTriggerSystem.h"
#include "game/guide/GuideTypes.h"
#include "game/guide/UIFTEMask.h"
#include "net/events/NetEventMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/player.h"
#include "script/RegisterTypes.h"
#include "script/settings/ModuleSwitch.h"
#include "script/trees/BehaviorTreeMgr.h"
#include "support/config/BakedTables.h"
#include "support/ui/WindowTest.h"
#include "ui/window/WndMgr.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Q7::ScriptGame::Guide {
namespace {

using QEL::EventMgr;
using QEL::MessageMgr;
using QEL::UI::WndMgr;
using testing::ElementsAre;
using testing::IsEmpty;

// These are the DisplayKey values of the guide table. SetUp maps each to the path of a tree asset.
constexpr int kStepsTree = 9001;
constexpr int kLongTree = 9002;
constexpr int kMissingTree = 9003;

// 1 and 2 report two steps; 3 is weak and runs long; 4 waits for 1; 5 is forced and long; 6 has no tree.
constexpr std::string_view kTables = R"yaml(
table Direction:
  1: {IsForced: true, DisplayKey: 9001, GuideType: GuideType.InnerCity}
  2: {IsForced: true, DisplayKey: 9001, DelayTime: 2}
  3: {IsForced: false, DisplayKey: 9002}
  4: {IsForced: true, DisplayKey: 9001, Condition: "ConditionFTEFinish(cfgID == 1)"}
  5: {IsForced: true, DisplayKey: 9002}
  6: {IsForced: true, DisplayKey: 9003}
)yaml";

// Steps reports 11 and then 12, and only 12 sets the break point. Long just waits, so its guide
// stays current for as long as a test needs.
constexpr std::string_view kTrees = R"yaml(
folder: Assets/Q7/Res/BehaviorTree
BehaviourTree Steps:
  Root:
    Sequence:
      - GuideActionRequest: {StepId: 11}
      - GuideActionRequest: {StepId: 12, BreakPoint: true}
BehaviourTree Long: {Root: {Wait: 1000}}
)yaml";

constexpr std::string_view kMask = R"yaml(
template FTE/Prefab/UIFTEMask: {use: Overlay, /windowRoot: {use: HitArea}}
)yaml";

class GuideSystemTest : public test::WindowTest
{
protected:
    void SetUp() override
    {
        ScriptCore::RegisterTypes();
        ScriptGame::RegisterTypes();
        RegisterGuideWindows();
        cspb::RegisterTypes();
        StartUi(base::Concat(kMask, kTrees));
        Tables.emplace(kTables);
        QEL::SingletonConfig<QEL::DisplayKeyMap>::Set(New<QEL::DisplayKeyMap>());
        auto& paths = QEL::SingletonConfig<QEL::DisplayKeyMap>::I()->Paths;
        paths[kStepsTree].Prefab = "Assets/Q7/Res/BehaviorTree/Steps.asset";
        paths[kLongTree].Prefab = "Assets/Q7/Res/BehaviorTree/Long.asset";
        // The path is known but no such tree is defined above, so the failure comes from loading
        // the asset and not from looking up the key.
        paths[kMissingTree].Prefab = "Assets/Q7/Res/BehaviorTree/Missing.asset";
        QEL::ModuleMgr::I().Register(BehaviorTreeMgr::I());
        MessageMgr::LogMessageHandler = [this](const cspb::IMessage& message, std::string_view /*name*/) {
            if (const auto* start = dynamic_cast<const cspb::StartGuideReq*>(&message)) {
                Sent.push_back(Format("start {0}", start->guideID));
            } else if (const auto* finish = dynamic_cast<const cspb::FinishGuideReq*>(&message)) {
                Sent.push_back(Format("finish {0}", finish->guideID));
            } else if (const auto* step = dynamic_cast<const cspb::StartGuideStepReq*>(&message)) {
                Sent.push_back(Format("step {0}", step->stepID));
            }
            return false;
        };
    }

    // The systems go before the model whose lists they work from, and the tables after all of
    // them. System is null in tests that never create one, hence the check.
    void TearDown() override
    {
        MessageMgr::LogMessageHandler = {};
        GuideModule::I().DeInit();
        if (System) {
            System->DeInit();
        }
        GuideModel::I().DeInit();
        QEL::ModuleMgr::I().CleanAll();
        Tables.reset();
        WindowTest::TearDown();
    }

    // Logs the player in with this progress. Guides listed here count as started by the server
    // already, so no start request is sent for them.
    void Start(std::vector<int32_t> started, std::vector<int32_t> finished = {}, int32_t breakPoint = 0)
    {
        auto ntf = New<cspb::GuideNtf>();
        ntf->curGuideIDs = std::move(started);
        ntf->finishGuideIDs = std::move(finished);
        ntf->curBreakingStepID = breakPoint;
        GuideModel::I().Init(ntf);
    }

    /// Answers every step report as the server does, frame by frame.
    void PlayAnswering(int frames)
    {
        for (int i = 0; i < frames; ++i) {
            // An answer is given only when a report is waiting, and before the frame runs, so the
            // tree can move on in that same frame.
            if (MessageMgr::IsSending<cspb::StartGuideStepReq>()) {
                MessageMgr::HandleMessage(New<cspb::StartGuideStepAck>());
            }
            Step();
        }
    }

    // Both conditions are needed: the mask may exist while it is still loading or already hidden.
    static bool MaskShown()
    {
        const Ptr<UIFTEMask> mask = WndMgr::Get<UIFTEMask>();
        return mask && mask->IsLogicShown();
    }

    std::optional<test::BakedTables> Tables;
    Ptr<GuideSystem> System;
    std::vector<std::string> Sent;
};

TEST_F(GuideSystemTest, TheFirstStartedGuideRunsBehindTheMaskAndEachStepWaitsForTheServer)
{
    Start({1, 2});
    System = New<GuideSystem>();
    EXPECT_EQ(System->CurGuideId(), 1);

    // The mask is a window and the steps a tree, each shown or run once its load is in: a slow machine's come frames
    // later.
    RunUntil([this] { return MaskShown() && !Sent.empty(); }, 2);
    EXPECT_THAT(Sent, ElementsAre("step 11"));
    // Without an answer the tree stays where it is.
    StepFrames(10);
    EXPECT_THAT(Sent, ElementsAre("step 11"));

    // The answer to 11 lets the tree send 12, and the answer to 12 ends the tree, which finishes
    // guide 1. Ten frames leave room for this chain.
    PlayAnswering(10);
    EXPECT_EQ(GuideModel::I().GetBreakPointId(), 12);
    EXPECT_THAT(GuideModel::I().GetFinishList(), ElementsAre(1));
    EXPECT_THAT(Sent, ElementsAre("step 11", "step 12", "finish 1"));
    // The second guide follows, after its delay.
    EXPECT_EQ(System->CurGuideId(), 2);
    // Guide 2 has a DelayTime of 2, so it is already current but not enabled, and the mask is down
    // in between. Running for 2.5 takes it past the delay.
    EXPECT_FALSE(System->IsEnable());
    EXPECT_FALSE(MaskShown());
    RunFor(2.5);
    EXPECT_TRUE(System->IsEnable());
    RunUntil(MaskShown, 2);
}

TEST_F(GuideSystemTest, AStepLostWithTheConnectionLetsTheGuideGoOnAfterTheReconnect)
{
    Start({1});
    System = New<GuideSystem>();
    StepFrames(6);
    ASSERT_THAT(Sent, ElementsAre("step 11"));

    // The entrance's answer comes before the new connection has logged in: the next step waits for the log-in.
    EventMgr::I().FireEvent({}, QEL::TEventReconnectSuccess{});
    StepFrames(4);
    EXPECT_THAT(Sent, ElementsAre("step 11"));
    QEL::NetEventMgr::I().Trigger(QEL::NetEventType::LoginSuccess);
    // The log-in gives up the wait for step 11. The tree takes that as done and goes on to 12
    // without reporting 11 again.
    StepFrames(4);
    EXPECT_THAT(Sent, ElementsAre("step 11", "step 12"));
}

TEST_F(GuideSystemTest, AForcedGuidePushesAWeakOneAside)
{
    Start({});
    System = New<GuideSystem>();
    GuideModel::I().TriggerGuide(3);
    EXPECT_EQ(System->CurGuideId(), 3);
    StepFrames(3);
    // A weak guide runs without the mask, so the player is not blocked.
    EXPECT_FALSE(MaskShown());

    GuideModel::I().TriggerGuide(5);
    EXPECT_THAT(GuideModel::I().GetWeakList(), IsEmpty());
    EXPECT_EQ(System->CurGuideId(), 5);
    // The only request is for guide 5: weak guide 3 was started and dropped without a word to the
    // server.
    EXPECT_THAT(Sent, ElementsAre("start 5"));
}

TEST_F(GuideSystemTest, AGuideWhoseTreeDoesNotLoadStaysListed)
{
    test::ExpectError("Fail to load external behavior tree");
    test::ExpectError("asset not exist");
    Start({});
    System = New<GuideSystem>();
    GuideModel::I().TriggerGuide(6);
    // Current guide 0 means that none runs. The guide keeps its place in the start list, since a
    // failed load does not finish it.
    EXPECT_EQ(System->CurGuideId(), 0);
    EXPECT_THAT(GuideModel::I().GetStartList(), ElementsAre(6));
}

TEST_F(GuideSystemTest, TheTriggerSystemStartsDueGuidesInTableOrderOnce)
{
    Start({}, {2});
    // Guides 1 and 5 are due; 2 is finished; 4 waits for 1 to be finished; 6 has no tree.
    test::AllowError("Fail to load external behavior tree");
    test::AllowError("asset not exist");
    auto triggers = New<GuideTriggerSystem>();
    // The due guides are started while the trigger system is being created, with no tick needed.
    // Guide 6 is among them because a missing tree matters only when a guide is run, and no
    // GuideSystem exists here.
    EXPECT_THAT(GuideModel::I().GetStartList(), ElementsAre(1, 5, 6));
    // A finished guide stays a candidate, and is passed over.
    EXPECT_THAT(triggers->Candidates(), ElementsAre(2, 4));

    GuideModel::I().RequestGuideEnd(1);
    // Finishing guide 1 makes 4 due at once, without a new pass by the test. It goes to the end of
    // the list, behind 6, because table order holds only among guides started together.
    EXPECT_THAT(GuideModel::I().GetStartList(), ElementsAre(5, 6, 4));
    EXPECT_THAT(triggers->Candidates(), ElementsAre(2));
    triggers->DeInit();
}

TEST_F(GuideSystemTest, TheModuleComposesOncePerLogInAndTheSwitchClosesTheTriggers)
{
    test::AllowError("Fail to load external behavior tree");
    test::AllowError("asset not exist");
    for (const bool close : {false, true}) {
        SCOPED_TRACE(close ? "switch on" : "switch off");
        ModuleSwitch::Set(SwitchKey::GuideTriggerClose, close);
        Start({});
        GuideModule& module = GuideModule::I();
        module.OnSceneLoaded("Q7_City_01");
        const Ptr<GuideSystem> composed = module.System();
        ASSERT_TRUE(composed);
        EXPECT_EQ(static_cast<bool>(module.TriggerSystem()), !close);
        // The log-in brought no started guides, so any in the list come from the trigger system.
        // With the switch on the list has to stay empty.
        EXPECT_EQ(GuideModel::I().GetStartList().empty(), close);

        // A reconnect enters the city again.
        module.OnSceneLoaded("Q7_City_01");
        // Comparing the pointer shows that the running system is kept. A second one would start
        // the current guide afresh in the middle of play.
        EXPECT_EQ(module.System(), composed);

        module.DeInit();
        // After DeInit the next turn of the loop can enter the city again and compose anew under
        // the other switch setting.
        EXPECT_FALSE(module.System());
        GuideModel::I().DeInit();
    }
    // The switch is global and the fixture does not restore it, so the test puts it back for those
    // that follow.
    ModuleSwitch::Set(SwitchKey::GuideTriggerClose, false);
}

} // namespace
} // namespace Q7::ScriptGame::Guide
