#include "base/text/Format.h"
#include "core/events/EventMgr.h"
#include "core/module/ModuleMgr.h"
#include "net/connection/GameServer.h"
#include "net/events/NetEventMgr.h"
#include "net/events/NetReports.h"
#include "net/events/ReconnectManager.h"
#include "net/messages/MsgProcessing.h"
#include "protocol/messages/login.h"
#include "protocol/messages/player.h"
#include "protocol/messages/player_info.h"
#include "sandbox/accounts/AccountService.h"
#include "support/base/BlockUntil.h"
#include "support/core/RecordingUIProxy.h"
#include "support/net/NetTest.h"

#include <thread>

namespace QEL {
namespace {

using sandbox::Session;
using testing::ElementsAre;

class Connection : public test::NetTest
{
protected:
    Connection()
    {
        App->SetUIProxy(Ui);
        EventMgr& bus = EventMgr::I();
        bus.RegisterEvent(
            Ui, [this](const TEventGatewayDisconnect& event) { Events.push_back(event.ErrorInfo); }, "GameServer");
        bus.RegisterEvent<TEventStartReconnect>(Ui, [this] { Events.push_back("start"); });
        bus.RegisterEvent<TEventReconnectSuccess>(Ui, [this] { Events.push_back("success"); });
    }

    const Ptr<test::RecordingUIProxy> Ui = New<test::RecordingUIProxy>();
    std::vector<std::string> Events;
};

TEST_F(Connection, ReportsItsBeginningAndItsEnd)
{
    NetReports::I().TraceClientTcpConnect.Add(Ui, [&](const TcpConnectReport& report) {
        Events.push_back(Format("{0} {1} {2}", report.Reason, report.RemoteAddress, report.ErrorMessage));
    });
    NetReports::I().TraceClientTcpDisconnect.Add(
        Ui, [&](const TcpDisconnectReport& report) { Events.push_back(Format("after {0}", report.Duration)); });

    EXPECT_EQ(Connect(), SocketError::Success);
    EXPECT_TRUE(GameServer::I().IsConnected());
    EXPECT_FALSE(GameServer::I().IsConnecting());
    Step(2);
    Server.ForEachSession(&Session::Close);
    Settle();
    EXPECT_FALSE(GameServer::I().IsConnected());

    test::ExpectError("refused");
    Server.SetFaults({.IsDown = true});
    EXPECT_EQ(Connect(), SocketError::NotConnected);
    EXPECT_THAT(Events, ElementsAre("connect 127.0.0.1 Success", "Disconnecting", "after 2000",
                                    "connect 127.0.0.1 NotConnected"));
}

TEST_F(Connection, AConnectThatCannotStartAnswersInsideTheCall)
{
    std::optional<SocketError> result;
    GameServer::I().Connect("", 1, [&](SocketError error) { result = error; });
    EXPECT_EQ(result, SocketError::NotConnected);
    EXPECT_FALSE(GameServer::I().IsConnecting());
}

TEST_F(Connection, DisconnectEndsAConnectionButNotAnAttempt)
{
    Server.SetFaults({.IsStalled = true});
    EXPECT_EQ(Connect(), std::nullopt);
    EXPECT_TRUE(GameServer::I().IsConnecting());
    GameServer::I().Disconnect();
    Server.SetFaults({});
    Settle();
    EXPECT_TRUE(GameServer::I().IsConnected());

    GameServer::I().Disconnect();
    EXPECT_FALSE(GameServer::I().IsConnected());
    EXPECT_THAT(Events, ElementsAre());
    Settle();
    EXPECT_THAT(Events, ElementsAre("Disconnecting"));
}

TEST_F(Connection, UnsentMessagesRaiseOneEventAndLeaveNoWaitBehind)
{
    std::vector<TEventNetEvent> events;
    EventMgr::I().RegisterEvent(Ui, [&](const TEventNetEvent& event) { events.push_back(event); });
    Server.SetFaults({.IsStalled = true});
    Connect();

    cspb::GMReq request;
    request.args = {"wood"};
    MessageMgr::Send(request);
    const auto wait = MsgProcessing::Wait<cspb::GMAck>(MessageMgr::Send(request));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Type, NetEventType::MessageSendFailed);
    EXPECT_EQ(std::get<Ptr<cspb::IMessage>>(events[0].Args.at(0)).As<cspb::GMReq>()->args, request.args);
    EXPECT_EQ(App->Reconnects, 0) << "nobody has logged in yet";

    Server.SetFaults({});
    EXPECT_THROW(Await(wait), Cancelled);
}

TEST_F(Connection, ASilentServerIsLeftAndOneReconnectRuns)
{
    LogIn();
    Server.SetFaults({.IsStalled = true});
    PlayFor(24.5, 0.5f);
    EXPECT_EQ(App->Reconnects, 0);
    PlayFor(0.5, 0.5f);
    EXPECT_TRUE(NetEventMgr::I().IsReconnecting());
    EXPECT_FALSE(GameServer::I().IsConnected());
    EXPECT_TRUE(Ui->IsMasked);

    MessageMgr::Send(cspb::GMReq());
    PlayFor(60, 0.5f);
    EXPECT_EQ(App->Reconnects, 1);

    Server.SetFaults({});
    LogIn();
    EXPECT_FALSE(ReconnectManager::I().IsReconnecting());
    EXPECT_THAT(Events, ElementsAre("start", "Disconnecting", "success"));
}

TEST_F(Connection, WhatIsAskedWhileTheConnectionComesBackGoesOutOnceItHasLoggedIn)
{
    LogIn();
    Server.ForEachSession(&Session::Close);
    Settle();
    ASSERT_EQ(App->Reconnects, 1);

    // Sent before the new connection has logged in, a request for the player would be refused: it waits, marked as
    // awaited if it asked to be. The log-in's own requests go at once.
    struct Case
    {
        Ptr<cspb::IMessage> Request;
        bool CheckSending;
        bool GoesAtOnce;
    };
    cspb::GMReq gm;
    gm.args = {"wood", "5"};
    const Case cases[] = {
        {New<cspb::GMReq>(gm), true, false},
        {New<cspb::HeartBeatReq>(), false, true},
        {New<cspb::PlayerInfoReq>(), false, false},
        {New<cspb::ServersReq>(), true, true},
    };
    ASSERT_EQ(Connect(), SocketError::Success);
    Server.ClearJournal();
    for (const Case& c : cases) {
        MessageMgr::Send(*c.Request, c.CheckSending);
    }
    Settle();
    EXPECT_TRUE(MessageMgr::IsSending<cspb::GMReq>());
    std::vector<std::string> arrived;
    for (const Ptr<cspb::IMessage>& message : Server.Journal()) {
        arrived.emplace_back(message->Type().Name);
    }
    EXPECT_THAT(arrived, ElementsAre("HeartBeatReq", "ServersReq"));

    Server.ClearJournal();
    LogIn();
    arrived.clear();
    for (const Ptr<cspb::IMessage>& message : Server.Journal()) {
        if (&message->Type() != &cspb::HeartBeatReq::kType) { // due at any moment of the new connection
            arrived.emplace_back(message->Type().Name);
        }
    }
    EXPECT_THAT(arrived, ElementsAre("LoginReq", "GMReq", "PlayerInfoReq"));
    ASSERT_FALSE(Server.Received<cspb::GMReq>().empty());
    EXPECT_EQ(Server.Received<cspb::GMReq>().back()->args, gm.args) << "the request as it was asked";
    EXPECT_TRUE(MessageMgr::IsSending<cspb::GMReq>()) << "its mark goes out with it, after the log-in's clearing";
}

TEST_F(Connection, AReconnectThatEndsWithTheModulesDropsWhatItHeld)
{
    LogIn();
    Server.ForEachSession(&Session::Close);
    Settle();
    ASSERT_TRUE(MessageMgr::IsHoldingRequests());
    MessageMgr::Send(cspb::GMReq(), true);

    ReconnectManager::I().DeInit();
    EXPECT_FALSE(MessageMgr::IsHoldingRequests());
    EXPECT_FALSE(MessageMgr::IsSending<cspb::GMReq>());
    ReconnectManager::I().Init();
    Server.ClearJournal();
    LogIn();
    EXPECT_TRUE(Server.Received<cspb::GMReq>().empty());
}

// The connection breaks while the socket has not taken what was sent last: a request far larger than what the kernel
// takes, cut in the middle, and others behind it; then one more finds the connection gone before the client has heard
// of its end. None of them reached the server.
class Backlog : public Connection
{
protected:
    static constexpr size_t kLarge = size_t{12} << 20U;
    static constexpr int64_t kOldBeat = 1;

    // It answers each command with its first word, but "last", which asks for nothing, as a build or a move does;
    // and it leaves the player's information unanswered, so that its mark stands.
    Backlog()
    {
        Server.On<cspb::GMReq>([](Session& session, const cspb::GMReq& request) {
            if (request.args.at(0) == "last") {
                return;
            }
            cspb::GMAck answer;
            answer.strRet = request.args.at(0);
            session.Send(answer);
        });
        Server.On<cspb::PlayerInfoReq>([](Session&, const cspb::PlayerInfoReq&) {});
    }

    /// Gives the waits for the replies to the large request and to the one after the break.
    std::pair<Task<Ptr<cspb::GMAck>>, Task<Ptr<cspb::GMAck>>> BreakWithABacklog()
    {
        LogIn();
        Server.SetFaults({.IsStalled = true});

        cspb::GMReq large;
        large.args = {"large", std::string(kLarge, 'x')};
        const Task<Ptr<cspb::GMAck>> wait = MsgProcessing::Wait<cspb::GMAck>(MessageMgr::Send(large));
        MessageMgr::Send(cspb::PlayerInfoReq(), true);
        MessageMgr::Send(cspb::ServersReq());
        cspb::HeartBeatReq beat;
        beat.clientTS = kOldBeat;
        MessageMgr::Send(beat);
        cspb::GMReq last;
        last.args = {"last"};
        MessageMgr::Send(last);

        Server.ForEachSession(&Session::Reset);
        test::BlockUntil([] { return !GameServer::I().IsConnected(); });
        cspb::GMReq after;
        after.args = {"after"};
        const Task<Ptr<cspb::GMAck>> afterWait = MsgProcessing::Wait<cspb::GMAck>(MessageMgr::Send(after));
        EXPECT_EQ(App->Reconnects, 1) << "the failed send calls for it";
        Server.SetFaults({});
        Settle();
        return {wait, afterWait};
    }

    /// What a wait took: the reply's text, "none" or "cancelled"; "waiting" while it waits.
    static std::string ReplyOf(const Task<Ptr<cspb::GMAck>>& wait)
    {
        if (!wait.IsCompleted()) {
            return "waiting";
        }
        try {
            const Ptr<cspb::GMAck> reply = wait.Result();
            return reply ? reply->strRet : "none";
        } catch (const Cancelled&) {
            return "cancelled";
        }
    }

    /// What the server received, in its order. The log-in sends the first heartbeat of its connection.
    std::vector<std::string> Arrived() const
    {
        std::vector<std::string> names;
        for (const Ptr<cspb::IMessage>& message : Server.Journal()) {
            names.emplace_back(message->Type().Name);
        }
        return names;
    }
};

TEST_F(Backlog, GoesOutOnceInItsOrderAfterTheReconnectsLogIn)
{
    const auto [wait, afterWait] = BreakWithABacklog();
    ASSERT_EQ(App->Reconnects, 1);
    ASSERT_TRUE(MessageMgr::IsHoldingRequests());
    EXPECT_TRUE(MessageMgr::IsSending<cspb::PlayerInfoReq>());
    EXPECT_FALSE(wait.IsCompleted());

    Server.ClearJournal();
    LogIn();
    // The log-in's own requests and the heartbeat were the old connection's: the new one makes its own.
    EXPECT_THAT(Arrived(), ElementsAre("LoginReq", "GMReq", "PlayerInfoReq", "GMReq", "GMReq", "HeartBeatReq"));
    EXPECT_NE(Server.Received<cspb::HeartBeatReq>().at(0)->clientTS, kOldBeat);
    const std::vector<Ptr<cspb::GMReq>> commands = Server.Received<cspb::GMReq>();
    ASSERT_EQ(commands.size(), 3U);
    ASSERT_EQ(commands[0]->args.size(), 2U);
    EXPECT_EQ(commands[0]->args[0], "large");
    EXPECT_EQ(commands[0]->args[1], std::string(kLarge, 'x')) << "the request cut in the middle goes whole";
    EXPECT_EQ(commands[1]->args, std::vector<std::string>{"last"});
    EXPECT_EQ(commands[2]->args, std::vector<std::string>{"after"});

    // Their waits were kept for them, and the mark went out with its request.
    for (const auto& [task, reply] : {std::pair{wait, "large"}, std::pair{afterWait, "after"}}) {
        ASSERT_TRUE(task.IsCompleted()) << reply;
        ASSERT_TRUE(task.Result()) << reply;
        EXPECT_EQ(task.Result()->strRet, reply);
    }
    EXPECT_TRUE(MessageMgr::IsSending<cspb::PlayerInfoReq>());
    EXPECT_FALSE(MessageMgr::IsHoldingRequests());
}

TEST_F(Backlog, IsDroppedByTheRestartOfAReconnectThatFails)
{
    const auto [wait, afterWait] = BreakWithABacklog();
    ASSERT_EQ(App->Reconnects, 1);

    ReconnectManager::I().DeInit();
    EXPECT_FALSE(MessageMgr::IsHoldingRequests());
    EXPECT_FALSE(MessageMgr::IsSending<cspb::PlayerInfoReq>());
    EXPECT_THROW(Await(wait), Cancelled) << "their waits end with the rest";
    EXPECT_THROW(Await(afterWait), Cancelled);

    ReconnectManager::I().Init();
    Server.ClearJournal();
    LogIn();
    EXPECT_THAT(Arrived(), ElementsAre("LoginReq", "HeartBeatReq"));
}

// However a request and the wait for its reply were queued, the wait is the request's: the new connect keeps it while
// the request is held back to go out again, and it takes that request's reply, not another's. Before the break, the
// server reads nothing, so a small request lies in the old connection's kernel and the large one in its backlog.
TEST_F(Backlog, EveryWaitStaysWithItsRequestHoweverTheyWereQueued)
{
    using Wait = Task<Ptr<cspb::GMAck>>;
    cspb::GMReq large;
    large.args = {"large", std::string(kLarge, 'x')};
    cspb::GMReq first;
    first.args = {"first"};
    const Ptr<test::RecordingUIProxy> feature = New<test::RecordingUIProxy>();
    bool isFailureAnswered = false;
    EventMgr::I().RegisterEvent(feature, [&](const TEventNetEvent& event) {
        if (isFailureAnswered && event.Type == NetEventType::MessageSendFailed) {
            MessageMgr::Send(cspb::PlayerInfoReq());
        }
    });
    struct Way
    {
        const char* Name;
        /// Whether the requests are sent once the connection is gone, so that the first of them fails.
        bool AfterTheBreak;
        /// Sends `large`, and perhaps `first` before it; gives the wait for the reply to each.
        std::function<std::pair<Wait, std::optional<Wait>>()> Queue;
        /// What the wait for `first` takes; the new connect cancels it where its request went out before.
        const char* FirstReply = "cancelled";
    };
    const Way ways[] = {
        {"several sends before their waits", false,
         [&] {
             MessageMgr::Send(first);
             MessageMgr::Send(large);
             const Wait firstWait = MsgProcessing::Wait<cspb::GMAck>(first);
             return std::pair{MsgProcessing::Wait<cspb::GMAck>(large), std::optional(firstWait)};
         }},
        {"a wait queued before its send", false,
         [&] {
             const Wait wait = MsgProcessing::Wait<cspb::GMAck>(large);
             MessageMgr::Send(large);
             return std::pair{wait, std::optional<Wait>()};
         }},
        {"a send from another thread in between", false,
         [&] {
             MessageMgr::Send(large);
             std::thread([] { MessageMgr::Send(cspb::PlayerInfoReq()); }).join();
             return std::pair{MsgProcessing::Wait<cspb::GMAck>(large), std::optional<Wait>()};
         }},
        {"a request failed by the connection's end, whose failure another feature answers", true,
         [&] {
             isFailureAnswered = true;
             MessageMgr::Send(large);
             isFailureAnswered = false;
             return std::pair{MsgProcessing::Wait<cspb::GMAck>(large), std::optional<Wait>()};
         }},
        {"requests held by the reconnect, several before their waits", true,
         [&] {
             MessageMgr::Send(first);
             EXPECT_TRUE(MessageMgr::IsHoldingRequests());
             MessageMgr::Send(large);
             const Wait firstWait = MsgProcessing::Wait<cspb::GMAck>(first);
             return std::pair{MsgProcessing::Wait<cspb::GMAck>(large), std::optional(firstWait)};
         },
         "first"},
    };
    for (const Way& way : ways) {
        LogIn();
        Server.SetFaults({.IsStalled = true});
        std::optional<std::pair<Wait, std::optional<Wait>>> waits;
        if (!way.AfterTheBreak) {
            waits = way.Queue();
        }
        Server.ForEachSession(&Session::Reset);
        test::BlockUntil([] { return !GameServer::I().IsConnected(); });
        if (way.AfterTheBreak) {
            waits = way.Queue();
        }
        Server.SetFaults({});
        Settle();
        ASSERT_TRUE(MessageMgr::IsHoldingRequests()) << way.Name;
        LogIn();

        const auto& [largeWait, firstWait] = *waits;
        EXPECT_EQ(ReplyOf(largeWait), "large") << way.Name;
        if (firstWait) {
            EXPECT_EQ(ReplyOf(*firstWait), way.FirstReply) << way.Name;
        }
    }
}

TEST_F(Connection, AConnectionThatTheServerEndsAfterALogInIsMadeAgainAtOnce)
{
    LogIn();
    Server.ForEachSession(&Session::Close);
    Settle();
    EXPECT_EQ(App->Reconnects, 1) << "nothing was sent, and no heartbeat was due";
    EXPECT_THAT(Events, ElementsAre("Disconnecting", "start"));

    // One that the client ends itself is no failure.
    LogIn();
    Events.clear();
    GameServer::I().Disconnect();
    Settle();
    EXPECT_EQ(App->Reconnects, 1);
    EXPECT_THAT(Events, ElementsAre("Disconnecting"));

    // Nor is the end of the connection before, which a new connect replaces.
    LogIn();
    Events.clear();
    Connect();
    EXPECT_EQ(App->Reconnects, 1);
    EXPECT_THAT(Events, ElementsAre("Disconnecting"));
}

TEST_F(Connection, OnlyFailuresAfterALogInStartAReconnect)
{
    std::vector<std::string> reasons;
    for (const NetEventType type : EnumValues<NetEventType>()) {
        Connect();
        NetEventMgr::I().Trigger(NetEventType::LoginSuccess);
        NetEventMgr::I().Trigger(type);
        if (ReconnectManager::I().IsReconnecting()) {
            reasons.push_back(EnumName(type));
        }
    }
    EXPECT_THAT(reasons,
                ElementsAre("NetUnreachable", "ReconnectError", "ReconnectTimeOut", "EntranceError", "GSGatewayError",
                            "SDKLoginError", "ServerLoginError", "HeartBeatMiss", "MessageSendFailed", "ReplyMissed"));

    ReconnectManager::I().DeInit();
    ReconnectManager::I().Init();
    NetEventMgr::I().Trigger(NetEventType::HeartBeatMiss);
    EXPECT_FALSE(ReconnectManager::I().IsReconnecting());
}

TEST_F(Connection, ItsStateOutlastsALogOut)
{
    LogIn();
    ModuleMgr::I().CleanAll();
    ModuleMgr::I().Register(NetEventMgr::I());
    ModuleMgr::I().Register(ReconnectManager::I());
    EXPECT_TRUE(NetEventMgr::I().IsLoginSuccess());

    // So the log-in of the next start is no news, until the entrance has raised its own state.
    int published = 0;
    EventMgr::I().RegisterEvent<TEventNetEvent>(Ui, [&published] { ++published; });
    NetEventMgr::I().Trigger(NetEventType::LoginSuccess);
    EXPECT_EQ(published, 0);
    NetEventMgr::I().Trigger(NetEventType::None);
    NetEventMgr::I().Trigger(NetEventType::LoginSuccess);
    EXPECT_EQ(published, 2);
}

// A server that answers everything but one kind of request: each way of awaiting that reply ends at the reply's
// limit, the caller hears of it, and the player is taken through the reconnect. A reply that comes in time, and a
// timed wait with a time of its own, are left to themselves.
TEST_F(Connection, EveryAwaitedReplyThatNeverComesEndsAtItsLimitAndCallsForTheReconnect)
{
    Server.On<cspb::GMReq>([](Session&, const cspb::GMReq&) {});
    std::vector<NetEventType> missed;
    EventMgr::I().RegisterEvent(Ui, [&](const TEventNetEvent& event) {
        if (event.Type == NetEventType::ReplyMissed) {
            missed.push_back(event.Type);
        }
    });
    bool isCalled = false;
    const auto late = [] { MessageMgr::HandleMessage(New<cspb::GMAck>()); };
    struct Form
    {
        const char* Name;
        /// Starts the wait and gives whether it has ended in failure.
        std::function<std::function<bool()>()> Start;
    };
    const std::vector<Form> forms = {
        {"a wait without a time of its own",
         [] {
             const Task<Ptr<cspb::GMAck>> wait = MsgProcessing::Wait<cspb::GMAck>(MessageMgr::Send(cspb::GMReq()));
             return [wait] { return wait.IsCompleted() && !wait.Result(); };
         }},
        {"a mark",
         [] {
             MessageMgr::Send(cspb::GMReq(), true);
             return [] { return !MessageMgr::IsSending<cspb::GMReq>(); };
         }},
        {"a one-shot callback",
         [&] {
             MessageMgr::Send(cspb::GMReq());
             MessageMgr::RegisterCallback<cspb::GMAck>(Ui, [&] { isCalled = true; });
             return [&] {
                 late();
                 return !isCalled;
             };
         }},
        {"a callback wait",
         [&] {
             MsgProcessing::Wait<cspb::GMAck>(MessageMgr::Send(cspb::GMReq()), Ui, [&] { isCalled = true; });
             return [&] {
                 late();
                 return !isCalled;
             };
         }},
    };
    int reconnects = App->Reconnects;
    for (const Form& form : forms) {
        LogIn();
        missed.clear();
        isCalled = false;
        const std::function<bool()> hasFailed = form.Start();
        PlayFor(MessageMgr::kReplyLimit - 0.5, 0.5f);
        EXPECT_TRUE(missed.empty()) << form.Name;
        EXPECT_FALSE(ReconnectManager::I().IsReconnecting()) << form.Name;
        PlayFor(1, 0.5f);
        EXPECT_EQ(missed.size(), 1U) << form.Name;
        EXPECT_TRUE(ReconnectManager::I().IsReconnecting()) << form.Name;
        EXPECT_TRUE(Ui->IsMasked) << form.Name;
        EXPECT_EQ(App->Reconnects, ++reconnects) << form.Name;
        EXPECT_TRUE(hasFailed()) << form.Name;
    }

    LogIn();
    missed.clear();
    const auto answered = MsgProcessing::Wait<cspb::ServersAck>(MessageMgr::Send(cspb::ServersReq(), true));
    const auto ownTime = MsgProcessing::Wait<cspb::GMAck>(MessageMgr::Send(cspb::GMReq()), 30);
    PlayFor(MessageMgr::kReplyLimit + 1, 0.5f);
    ASSERT_TRUE(answered.IsCompleted());
    EXPECT_TRUE(answered.Result());
    EXPECT_FALSE(MessageMgr::IsSending<cspb::ServersReq>());
    EXPECT_FALSE(ownTime.IsCompleted());
    PlayFor(30 - MessageMgr::kReplyLimit, 0.5f);
    ASSERT_TRUE(ownTime.IsCompleted());
    EXPECT_FALSE(ownTime.Result());
    EXPECT_TRUE(missed.empty());
    EXPECT_EQ(App->Reconnects, reconnects);
}

// A request held back while the connection comes back has not gone out: its limit runs from when it does.
TEST_F(Connection, AHeldRequestsLimitRunsFromWhenItGoesOut)
{
    Server.On<cspb::GMReq>([](Session&, const cspb::GMReq&) {});
    int missed = 0;
    EventMgr::I().RegisterEvent(
        Ui, [&](const TEventNetEvent& event) { missed += event.Type == NetEventType::ReplyMissed ? 1 : 0; });
    LogIn();
    Server.ForEachSession(&Session::Close);
    Settle();
    ASSERT_TRUE(MessageMgr::IsHoldingRequests());
    ASSERT_EQ(Connect(), SocketError::Success);
    MessageMgr::Send(cspb::GMReq(), true);
    const Task<Ptr<cspb::GMAck>> wait = MsgProcessing::Wait<cspb::GMAck>(MessageMgr::Send(cspb::GMReq()));
    PlayFor(MessageMgr::kReplyLimit * 2, 0.5f);
    EXPECT_EQ(missed, 0);
    EXPECT_TRUE(MessageMgr::IsSending<cspb::GMReq>());
    EXPECT_FALSE(wait.IsCompleted());

    // The reconnect logs in on the connection that it made.
    cspb::LoginReq login;
    login.playerID = kPlayerId;
    login.accountToken = Sandbox.Get<sandbox::AccountService>().GrantGameToken(kPlayerId);
    MessageMgr::Send(login);
    Settle();
    NetEventMgr::I().Trigger(NetEventType::LoginSuccess);
    Settle();
    EXPECT_EQ(Server.Received<cspb::GMReq>().size(), 2U);
    PlayFor(MessageMgr::kReplyLimit - 0.5, 0.5f);
    EXPECT_EQ(missed, 0);
    EXPECT_TRUE(MessageMgr::IsSending<cspb::GMReq>());
    EXPECT_FALSE(wait.IsCompleted());
    PlayFor(1, 0.5f);
    EXPECT_EQ(missed, 1);
    EXPECT_FALSE(MessageMgr::IsSending<cspb::GMReq>());
    ASSERT_TRUE(wait.IsCompleted());
    EXPECT_FALSE(wait.Result());
}

TEST_F(Connection, AFailedReconnectTellsThePlayerAndRestarts)
{
    LogIn();
    Server.ForEachSession(&Session::Reset);
    PlayFor(20, 0.5f);
    ASSERT_EQ(App->Reconnects, 1);

    ReconnectManager::I().OnReconnectFailed();
    EXPECT_THAT(Ui->Shown, ElementsAre("RecconectConfirm"));
    EXPECT_FALSE(Ui->IsMasked);
    EXPECT_EQ(App->Restarts, 0);
    Ui->Answer(BtnType::Cancel);
    EXPECT_EQ(App->Restarts, 1);
}

} // namespace
} // namespace QEL
