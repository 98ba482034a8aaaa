/*
 * Decides when client and server have nothing left to say to each other, by comparing the frame
 * counters of both sides. WaitForWire blocks without running a frame, and Settle alternates it
 * with frames of zero length until one changes nothing. Handling a message can send another, so a
 * single pass is not enough.
 */
#include "support/net/Settle.h"

#include "net/connection/NetConnector.h"
#include "net/connection/NetMgr.h"
#include "net/connection/NetMsgMgr.h"
#include "sandbox/game/GameHost.h"
#include "support/base/BlockUntil.h"
#include "support/engine/EngineTest.h"

namespace test {
namespace {

using QEL::ConnectionStatus;

/// Two sides that answer each other more often than this never stop.
constexpr int kMostRounds = 10'000;

ConnectionStatus ClientStatus()
{
    const base::Ptr<QEL::NetConnector>& connector = QEL::NetMgr::I().GetConnector();
    return connector ? connector->Status() : ConnectionStatus();
}

bool IsWireQuiet(const sandbox::GameHost& host)
{
    const ConnectionStatus client = ClientStatus();
    const sandbox::SessionTraffic server = host.TrafficOf(client.LocalPort);
    switch (client.Phase) {
    case ConnectionStatus::Stage::Closed:
        return !server.IsOpen;
    case ConnectionStatus::Stage::Opening:
        return false;
    case ConnectionStatus::Stage::Open:
        // If the client sent 5 frames, the server must have handled 5; if the server sent 3, at
        // least 3 must have reached the client.
        return server.IsOpen && server.FramesHandled == client.FramesSent && client.FramesReceived >= server.FramesSent;
    }
    return false;
}

} // namespace

void WaitForWire(const sandbox::GameHost& server)
{
    BlockUntil([&] { return server.Faults().IsStalled || IsWireQuiet(server); });
}

void Settle(EngineTest& test, const sandbox::GameHost& server)
{
    WaitForWire(server);
    for (int round = 0; round < kMostRounds; ++round) {
        const ConnectionStatus before = ClientStatus();
        test.Step(0);
        WaitForWire(server);
        // An unchanged status alone does not end the loop: a message still queued may yet be
        // answered, so it costs another round.
        if (ClientStatus() == before && QEL::NetMsgMgr::MsgQueueCount() == 0) {
            return;
        }
    }
    throw std::runtime_error("the client and the server never fall silent");
}

} // namespace test
