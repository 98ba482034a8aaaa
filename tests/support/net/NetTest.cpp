#include "support/net/NetTest.h"

#include "core/module/ModuleMgr.h"
#include "net/connection/GameServer.h"
#include "net/connection/NetMgr.h"
#include "net/events/NetEventMgr.h"
#include "net/events/ReconnectManager.h"
#include "net/messages/MessageMgr.h"
#include "net/socket/NetHelper.h"
#include "net/time/GameTime.h"
#include "protocol/messages/login.h"
#include "sandbox/accounts/AccountService.h"
#include "support/base/KeptState.h"

namespace test {

using namespace QEL;

namespace {

// The wire's byte order, which a test of the codec turns.
[[maybe_unused]] const bool kByteOrderKept = KeepValueForEachTest(NetHelper::NetBigEndian);

} // namespace

NetTest::NetTest(sandbox::SandboxOptions options) : Sandbox(std::move(options))
{
    GameServer::SetServerKey(Server.PublicKey());
    // The state of the connection outlasts the modules, as it does a log-out: each test begins with a new process's.
    NetEventMgr::I().Trigger(NetEventType::Normal);
    ModuleMgr::I().Register(NetMgr::I());
    ModuleMgr::I().Register(GameServer::I());
    ModuleMgr::I().Register(GameTime::I());
    ModuleMgr::I().Register(NetEventMgr::I());
    ModuleMgr::I().Register(ReconnectManager::I());
}

std::optional<SocketError> NetTest::Connect()
{
    const auto result = std::make_shared<std::optional<SocketError>>();
    GameServer::I().Connect(sandbox::GameHost::Address(), Server.Port(),
                            [result](SocketError error) { *result = error; });
    Settle();
    return *result;
}

void NetTest::LogIn()
{
    if (Connect() != SocketError::Success) {
        throw std::runtime_error("the sandbox did not accept the connection");
    }
    cspb::LoginReq request;
    request.playerID = kPlayerId;
    request.accountToken = Sandbox.Get<sandbox::AccountService>().GrantGameToken(kPlayerId);
    MessageMgr::Send(request);
    Settle();
    NetEventMgr::I().Trigger(NetEventType::LoginSuccess);
    Settle();
}

void NetTest::PlayFor(double seconds, float frame)
{
    for (auto frames = std::lround(seconds / frame); frames > 0; --frames) {
        Server.Tick();
        WaitForWire(Server);
        Step(frame);
    }
}

std::vector<std::string> NetTest::After(const cspb::IMessage& request, double seconds)
{
    m_Heard.clear();
    QEL::MessageMgr::Send(request);
    Settle();
    PlayFor(seconds, 1);
    return m_Heard;
}

std::vector<std::string> NetTest::Wait(double seconds)
{
    m_Heard.clear();
    PlayFor(seconds, 1);
    return m_Heard;
}

void NetTest::TearDown()
{
    MessageMgr::ResetState();
    // The handlers that the test registered under names of its own hold it: the next test in the process must not
    // find them.
    MessageMgr::UnregisterAll();
    CoreTest::TearDown();
}

} // namespace test
