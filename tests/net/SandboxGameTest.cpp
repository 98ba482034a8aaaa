// The sandbox's game server as a client sees it, and the helpers that keep the two in step.
#include "net/messages/MessageMgr.h"
#include "protocol/messages/login.h"
#include "protocol/messages/player.h"
#include "sandbox/game/LoginService.h"
#include "sandbox/time/ServerClock.h"
#include "support/net/NetTest.h"

namespace QEL {
namespace {

using SandboxGame = test::NetTest;

TEST_F(SandboxGame, OnlyAnAcceptedPlayerIsGreetedAndReached)
{
    Server.Run([&] {
        auto& login = Sandbox.Get<sandbox::LoginService>();
        login.Checks.push_back([](const cspb::LoginReq& request, cspb::LoginAck& answer) {
            answer.errCode = request.playerID == kPlayerId ? 0 : 7;
        });
        login.Greetings.push_back([](sandbox::Session& session) { session.Send(cspb::PlatformNtf()); });
    });
    std::string heard;
    MessageMgr::RegisterMsg("test", [&](const cspb::LoginAck& ack) { heard += std::to_string(ack.errCode); });
    MessageMgr::RegisterMsg<cspb::PlatformNtf>("test", [&] { heard += "p"; });

    Connect();
    MessageMgr::Send(cspb::LoginReq());
    Settle();
    Server.SendTo(kPlayerId, cspb::PlatformNtf());
    Settle();
    LogIn();
    Server.SendTo(kPlayerId, cspb::PlatformNtf());
    Settle();
    EXPECT_EQ(heard, "70pp");
}

TEST_F(SandboxGame, SettlingOutlastsAWholeConversation)
{
    Connect();
    int answers = 0;
    MessageMgr::RegisterMsg<cspb::ServersAck>("test", [&] {
        if (++answers < 100) {
            MessageMgr::Send(cspb::ServersReq());
        }
    });
    MessageMgr::Send(cspb::ServersReq());
    Settle();
    EXPECT_EQ(answers, 100);
}

TEST_F(SandboxGame, WhatATickSendsArrivesInTheSameFrame)
{
    Connect();
    Server.OnTick([&] {
        cspb::HeartBeatAck note;
        note.serverTS = Sandbox.Time().UnixMilliseconds();
        Server.Broadcast(note);
    });
    std::vector<int64_t> ages;
    MessageMgr::RegisterMsg(
        "test", [&](const cspb::HeartBeatAck& note) { ages.push_back(Clock::UnixMilliseconds() - note.serverTS); });
    PlayFor(100, 0.5f);
    EXPECT_EQ(ages, std::vector<int64_t>(200, 500));
}

} // namespace
} // namespace QEL
