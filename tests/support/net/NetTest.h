#pragma once

#include "net/connection/SocketError.h"
#include "net/messages/MessageMgr.h"
#include "sandbox/Sandbox.h"
#include "sandbox/game/GameHost.h"
#include "support/core/CoreTest.h"
#include "support/net/Settle.h"

#include <optional>
#include <string>
#include <vector>

namespace test {

/// A test with a sandbox and the modules of the connection, which is not open yet.
class NetTest : public CoreTest
{
public:
    static constexpr int64_t kPlayerId = 1001;

    explicit NetTest(sandbox::SandboxOptions options = {});

    /// Gives the result, if one came.
    std::optional<QEL::SocketError> Connect();
    /// Connects, logs in at the game server with a game token granted outright, and raises `LoginSuccess`.
    void LogIn();

    void Settle() { test::Settle(*this, Server); }
    /// Runs the client and the server's simulation in step.
    void PlayFor(double seconds, float frame = kFrame);

    /// Notes the class name of each of these messages that the client receives, for `After`.
    template <class... Messages>
    void Listen()
    {
        (QEL::MessageMgr::RegisterMsg<Messages>("test", [this] { m_Heard.emplace_back(Messages::kType.Name); }), ...);
    }
    /// Sends the request and gives the names of the messages listened for that it and the following seconds bring, in
    /// the order of arrival.
    std::vector<std::string> After(const cspb::IMessage& request, double seconds = 0);
    /// Lets the seconds pass and gives the names of the messages listened for that they bring.
    std::vector<std::string> Wait(double seconds);

    sandbox::Sandbox Sandbox;
    sandbox::GameHost& Server = Sandbox.Game();

protected:
    void TearDown() override;

private:
    std::vector<std::string> m_Heard;
};

} // namespace test
