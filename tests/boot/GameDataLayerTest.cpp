/*
 * The boot node that waits for the player's online state is run here against a sandbox server.
 * RunNode starts a flow with that single node, the server's messages then reach the data layer
 * module while PlayFor lets time pass, and the flow's code and the module's flags tell how it
 * ended. Completion needs both the city scene and the end message; an end alone or silence fails
 * the node.
 */
#include "boot/data/GameDataLayerModule.h"

#include "boot/flow/FlowMgr.h"
#include "boot/nodes/GameDataLayerFlowNode.h"
#include "core/module/ModuleMgr.h"
#include "game/city/building/CityBuildingMgr.h"
#include "game/city/gather/GatherTypes.h"
#include "game/management/CanteenConfig.h"
#include "protocol/messages/player.h"
#include "support/config/BakedTables.h"
#include "support/engine/BakedContent.h"
#include "support/net/NetTest.h"

namespace Q7::ScriptGame {
namespace {

using base::New;
using base::Ptr;
using ScriptCore::BootFlow::FlowCode;
using ScriptCore::BootFlow::FlowContext;
using ScriptCore::BootFlow::FlowMgr;

class GameDataLayerTest : public test::NetTest
{
protected:
    GameDataLayerTest() : NetTest({.ContentFolder = test::WholeContentFolder()}) {}

    void SetUp() override
    {
        // The kinds of the sandbox's units, as the client's start-up gives them, and a hall with no meal lines.
        Resources->Add("Assets/Q7/Res/Config/CanteenConfig.asset", New<CanteenConfig>());
        City::CityBuildingMgr::I().Init();
        City::RegisterGatherFactories();
        QEL::ModuleMgr::I().Register(GameDataLayerModule::I());
    }

    void TearDown() override
    {
        City::CityBuildingMgr::I().DeInit();
        NetTest::TearDown();
    }

    Ptr<FlowContext> RunNode()
    {
        return FlowMgr::FlowRun("Test", {New<ScriptCore::BootFlow::GameDataLayerFlowNode>()}, nullptr);
    }

    GameDataLayerModule& Data = GameDataLayerModule::I();
    /// The managers that take the online state read the constant sets.
    test::BakedTables Tables{""};
};

TEST_F(GameDataLayerTest, TheOnlineStateAfterTheLogInCompletesTheNode)
{
    // The node starts before the log-in, so that it is already waiting when the online state
    // arrives.
    const Ptr<FlowContext> run = RunNode();
    LogIn();
    PlayFor(0.2);
    EXPECT_TRUE(Data.Complete());
    EXPECT_EQ(run->Code, FlowCode::Success);

    // What follows the end is no longer collected, and does not hand over again.
    Server.SendTo(kPlayerId, cspb::PlayerOnlineEndNtf());
    PlayFor(0.2);
    EXPECT_TRUE(Data.Complete());
    EXPECT_FALSE(Data.Failure());
}

TEST_F(GameDataLayerTest, AStreamThatBreaksOrNeverEndsEndsTheNodeInsteadOfHoldingTheBoot)
{
    struct Case
    {
        const char* Name;
        bool SendsEnd;
        FlowCode Code;
        double Waited;
    };
    // Waited is the game time in seconds given to each case: a broken stream must fail within 1,
    // while silence runs into the log-in time limit, which has to pass within 31.
    const Case cases[] = {
        {"end without the city scene", true, FlowCode::Exception, 1},
        {"no end at all", false, FlowCode::LoginTimeout, 31},
    };
    // Only a connection is opened, without LogIn, so the end message sent by hand comes with no
    // city scene before it.
    ASSERT_TRUE(Connect() == QEL::SocketError::Success);
    test::AllowError("the online state ended without the city scene");
    for (const Case& which : cases) {
        SCOPED_TRACE(which.Name);
        // Both cases share one module instance; taking it down and up again keeps the first
        // failure out of the second case.
        Data.DeInit();
        Data.Init();
        const Ptr<FlowContext> run = RunNode();
        if (which.SendsEnd) {
            Server.ForEachSession([](sandbox::Session& session) { session.Send(cspb::PlayerOnlineEndNtf()); });
        }
        PlayFor(which.Waited);
        EXPECT_EQ(run->Code, which.Code);
        EXPECT_FALSE(Data.Complete());
    }
    // Counted over both cases: the timeout must not report this error as well.
    EXPECT_EQ(test::CountErrors("the online state ended without the city scene"), 1);
}

} // namespace
} // namespace Q7::ScriptGame
