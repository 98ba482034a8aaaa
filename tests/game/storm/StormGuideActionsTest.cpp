/*
 * Runs small behaviour trees made of the storm guide steps and checks what they do to the HUD.
 * SetUp registers the types before it loads the trees, since the trees refer to the steps by type
 * name. Run then plays one tree to its end and requires success, after which the test reads the
 * flag in HudMgr.
 */
#include "game/storm/StormGuideActions.h"

#include "engine/trees/BehaviourTree.h"
#include "engine/trees/TreeAsset.h"
#include "game/RegisterTypes.h"
#include "game/hud/HudMgr.h"
#include "net/messages/MessageMgr.h"
#include "protocol/RegisterTypes.h"
#include "script/RegisterTypes.h"
#include "support/core/CoreTest.h"
#include "support/engine/BakedContent.h"

#include <gtest/gtest.h>

#include <optional>

namespace Q7::ScriptGame::StormGame {
namespace {

using engine::BehaviourTree;
using QEL::MessageMgr;

// The guides' trees write an operation by the designers' name of its value or by the value itself.
constexpr std::string_view kTrees = R"yaml(
BehaviourTree Warn: {Root: {GuideOperateCyclone: {Operate: ShowExplorateHUDCyclone, ConfigId: 7}}}
BehaviourTree WarnByValue: {Root: {GuideOperateCyclone: {Operate: 1, ConfigId: 7}}}
BehaviourTree Calm: {Root: {GuideOperateCyclone: {Operate: HideHUDCyclone, ConfigId: 7}}}
BehaviourTree Resume: {Root: {GuideEnterStorm: {m_ActionType: ContinueGame}}}
)yaml";

class StormGuideActionsTest : public test::CoreTest
{
protected:
    void SetUp() override
    {
        ScriptCore::RegisterTypes();
        ScriptGame::RegisterTypes();
        cspb::RegisterTypes();
        MessageMgr::LogMessageHandler = [](const cspb::IMessage&, std::string_view) { return false; };
        Content.emplace(kTrees);
    }

    // The content is released and the HUD shut down before the base class takes the core down.
    void TearDown() override
    {
        Content.reset();
        MessageMgr::LogMessageHandler = {};
        HudMgr::I().DeInit();
        CoreTest::TearDown();
    }

    /// Ticks the tree until it has ended.
    static void Run(std::string_view name)
    {
        const Ptr<BehaviourTree> tree = New<BehaviourTree>(*test::BakedContent::Load<engine::TreeAsset>(name));
        tree->Enable();
        // Five ticks are the limit, so a tree that never ends fails the status check below instead
        // of hanging the test.
        for (int tick = 0; tick < 5 && tree->IsEnabled(); ++tick) {
            tree->Tick();
        }
        EXPECT_EQ(tree->Status(), engine::TaskStatus::Success) << name;
    }

    std::optional<test::BakedContent> Content;
};

TEST_F(StormGuideActionsTest, TheCycloneStepShowsOrHidesTheCityWarningByItsOperation)
{
    // Hiding comes before each showing, so that a false flag afterwards can only be the work of
    // the showing step.
    Run("Calm");
    EXPECT_TRUE(HudMgr::I().StormCycloneHidden());
    Run("Warn");
    EXPECT_FALSE(HudMgr::I().StormCycloneHidden());
    Run("Calm");
    // The same operation as in Warn, written as the number 1, has to give the same result.
    Run("WarnByValue");
    EXPECT_FALSE(HudMgr::I().StormCycloneHidden());
}

TEST_F(StormGuideActionsTest, TheStormStepTakesItsActionByName)
{
    // Outside a running game continuing changes nothing and the step succeeds.
    Run("Resume");
}

} // namespace
} // namespace Q7::ScriptGame::StormGame
