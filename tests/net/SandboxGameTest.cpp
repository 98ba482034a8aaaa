// The sandbox's game server as a client sees it, and the helpers that keep the two in step.
#include "net/messages/MessageMgr.h"
#include "protocol/messages/login.h"
#include "protocol/messages/player.h"
#include "sandbox/accounts/AccountService.h"
#include "sandbox/game/LoginService.h"
#include "sandbox/time/ServerClock.h"
#include "support/net/NetTest.h"

namespace QEL {
namespace {

/// Each test hears the client's messages under one name, and its handlers capture the test's own state.
class SandboxGame : public test::NetTest
{
protected:
    void TearDown() override
    {
        // The handlers capture locals of the test body, which has ended by now, so they go before
        // the base class does its own teardown.
        MessageMgr::UnregisterMsg("test");
        NetTest::TearDown();
    }
};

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
    // Nobody has been accepted yet, so this message must reach no one.
    Server.SendTo(kPlayerId, cspb::PlatformNtf());
    Settle();
    LogIn();
    Server.SendTo(kPlayerId, cspb::PlatformNtf());
    Settle();
    // The 7 refuses the request without the player's id, the 0 accepts the login, the first p is
    // the greeting and the second the message sent after it.
    EXPECT_EQ(heard, "70pp");
}

TEST_F(SandboxGame, OnlyTheGameTokenOfThatCharacterLetsAPlayerIn)
{
    auto& accounts = Sandbox.Get<sandbox::AccountService>();
    const std::string other = accounts.GrantGameToken(kPlayerId + 1);
    std::vector<int32_t> codes;
    MessageMgr::RegisterMsg("test", [&](const cspb::LoginAck& ack) { codes.push_back(ack.errCode); });
    Connect();
    // An empty token, an unknown one, and a real one that belongs to the next character: each is
    // sent in the name of kPlayerId.
    for (const std::string& token : {std::string(), std::string("made up"), other}) {
        cspb::LoginReq request;
        request.playerID = kPlayerId;
        request.accountToken = token;
        MessageMgr::Send(request);
        Settle();
    }
    // One second past the lifetime, the token is refused even for the character it was granted to.
    Sandbox.Time().Advance(TimeSpan::FromSeconds(sandbox::AccountService::kTokenSeconds + 1));
    cspb::LoginReq expired;
    expired.playerID = kPlayerId + 1;
    expired.accountToken = other;
    MessageMgr::Send(expired);
    Settle();
    const int refused = sandbox::LoginService::kTokenRefused;
    EXPECT_EQ(codes, (std::vector<int32_t>{refused, refused, refused, refused}));

    LogIn();
    EXPECT_EQ(codes.size(), 5u);
    EXPECT_EQ(codes.back(), 0);
}

TEST_F(SandboxGame, SettlingOutlastsAWholeConversation)
{
    Connect();
    int answers = 0;
    MessageMgr::RegisterMsg<cspb::ServersAck>("test", [&] {
        // One request from outside and 99 from here make 100 answers; the hundredth asks nothing
        // more, which ends the conversation.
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
    // 100 seconds in steps of 0.5 give 200 notes. Each is 500 ms old, exactly one step, so none
    // has slipped into a later frame.
    EXPECT_EQ(ages, std::vector<int64_t>(200, 500));
}

} // namespace
} // namespace QEL
