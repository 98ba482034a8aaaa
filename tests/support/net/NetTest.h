#pragma once

#include "net/connection/SocketError.h"
#include "sandbox/Sandbox.h"
#include "sandbox/game/GameHost.h"
#include "support/core/CoreTest.h"
#include "support/net/Settle.h"

#include <optional>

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

    sandbox::Sandbox Sandbox;
    sandbox::GameHost& Server = Sandbox.Game();

protected:
    void TearDown() override;
};

} // namespace test
