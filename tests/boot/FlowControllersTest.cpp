/*
 * Checks what the end of a reconnect does for each kind of result: a failure prompts the player
 * and restarts after the answer, a cancel is silent, and a success tells the modules if the player
 * is logged in. The tests call OnFinished directly, without running a flow, and read the outcome
 * from the recorded prompts, the restart count and the listener.
 */
#include "boot/app/FlowControllers.h"

#include "core/module/ModuleMgr.h"
#include "core/module/SingletonModule.h"
#include "net/events/NetEventMgr.h"
#include "support/core/CoreTest.h"
#include "support/core/RecordingUIProxy.h"

#include <gmock/gmock.h>

namespace Q7::ScriptCore::BootFlow {
namespace {

using testing::ElementsAre;

// Stands for a module that wants to hear of a reconnect, and counts how often it does.
struct Listener : QEL::SingletonModule<Listener>, QEL::IReconnectedEvent
{
    void Init() override {}
    void DeInit() override {}
    void OnReconnected() override { ++Reconnected; }
    int Reconnected = 0;
};

class ReconnectFinishTest : public test::CoreTest
{
protected:
    ReconnectFinishTest()
    {
        // The listener and the state of the connection outlast the modules, as they do a log-out: each test begins
        // with a new process's.
        Listener::I().Reconnected = 0;
        // Puts the connection back to a state that is not logged in, which the success test relies
        // on for its first half.
        QEL::NetEventMgr::I().Trigger(QEL::NetEventType::Normal);
        App->SetUIProxy(UI);
        QEL::ModuleMgr::I().Register(QEL::NetEventMgr::I());
        // Registered so that a notice to the modules can reach it; a count of zero then means that
        // none was sent.
        QEL::ModuleMgr::I().Register(Listener::I());
    }

    base::Ptr<test::RecordingUIProxy> UI = base::New<test::RecordingUIProxy>();
};

TEST_F(ReconnectFinishTest, AFailedReconnectAsksThePlayerAndThenRestarts)
{
    for (const FlowCode code : {FlowCode::LoginFailed, FlowCode::GatewayTimeout}) {
        // The prompts and the restart count are cleared so that the second code is judged by
        // itself.
        UI->Shown.clear();
        App->Restarts = 0;
        ReconnectFlowController::OnFinished(code);
        EXPECT_THAT(UI->Shown, ElementsAre("RecconectConfirm"));
        UI->Answer(QEL::BtnType::Ok);
        Step();
        EXPECT_EQ(App->Restarts, 1);
    }
    EXPECT_EQ(Listener::I().Reconnected, 0);
}

TEST_F(ReconnectFinishTest, AReplacedReconnectDoesNothing)
{
    // Cancel means that another run took over, so neither a prompt nor a restart may disturb it.
    ReconnectFlowController::OnFinished(FlowCode::Cancel);
    Step();
    EXPECT_TRUE(UI->Shown.empty());
    EXPECT_EQ(App->Restarts, 0);
    EXPECT_EQ(Listener::I().Reconnected, 0);
}

TEST_F(ReconnectFinishTest, ASuccessTellsTheModulesOnlyWhenLoggedIn)
{
    // The same code is finished twice; the login between the two calls is what makes the second
    // one count.
    ReconnectFlowController::OnFinished(FlowCode::Success);
    EXPECT_EQ(Listener::I().Reconnected, 0);
    QEL::NetEventMgr::I().Trigger(QEL::NetEventType::LoginSuccess);
    ReconnectFlowController::OnFinished(FlowCode::Success);
    EXPECT_EQ(Listener::I().Reconnected, 1);
    EXPECT_TRUE(UI->Shown.empty());
}

} // namespace
} // namespace Q7::ScriptCore::BootFlow
