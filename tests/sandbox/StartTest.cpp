// A client that reaches the sandbox while it starts, before its services have put their handlers in place, and a
// request that no handler takes.

#include "base/bytes/ByteWriter.h"
#include "base/files/Descriptor.h"
#include "base/files/Directory.h"
#include "base/files/File.h"
#include "base/files/IoError.h"
#include "base/files/Path.h"
#include "base/files/TemporaryFolder.h"
#include "base/json/Json.h"
#include "base/text/Format.h"
#include "core/module/ModuleMgr.h"
#include "net/connection/GameServer.h"
#include "net/connection/NetMgr.h"
#include "net/events/NetEventMgr.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "protocol/RegisterTypes.h"
#include "protocol/messages/battle.h"
#include "protocol/messages/city.h"
#include "protocol/messages/login.h"
#include "protocol/messages/player.h"
#include "protocol/messages/player_info.h"
#include "protocol/messages/wmap.h"
#include "sandbox/Sandbox.h"
#include "sandbox/chat/ChatService.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/game/LoginService.h"
#include "sandbox/http/HttpHost.h"
#include "sandbox/services/LogViewerService.h"
#include "support/base/BlockUntil.h"
#include "support/base/ExpectedErrors.h"
#include "support/core/CoreTest.h"
#include "support/engine/BakedContent.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace sandbox {
namespace {

using namespace std::chrono_literals;
using QEL::GameServer;
using QEL::MessageMgr;

/// A connection to a port of loopback that has sent its whole request at once, and reads the answer to its end.
class RawRequest
{
public:
    RawRequest(int port, const std::string& request) : m_Socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0))
    {
        const sockaddr_in address{.sin_family = AF_INET,
                                  .sin_port = htons(static_cast<uint16_t>(port)),
                                  .sin_addr = {htonl(INADDR_LOOPBACK)}};
        if (connect(m_Socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
            send(m_Socket.Get(), request.data(), request.size(), MSG_NOSIGNAL) !=
                static_cast<ssize_t>(request.size())) {
            throw std::runtime_error("the request did not reach the port");
        }
    }

    std::string Answer() const
    {
        std::string answer;
        std::array<char, 4096> buffer{};
        for (ssize_t read = 0; (read = recv(m_Socket.Get(), buffer.data(), buffer.size(), 0)) > 0;) {
            answer.append(buffer.data(), static_cast<size_t>(read));
        }
        return answer;
    }

private:
    Descriptor m_Socket;
};

/// A device's remote console that knocks on the log viewer at that port: what it heard within a second.
std::string KnockOnTheLogViewer(int port)
{
    const Descriptor socket(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address{
        .sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port)), .sin_addr = {htonl(INADDR_LOOPBACK)}};
    const std::string knock = R"({"loginStr": "knock"})";
    sendto(socket.Get(), knock.data(), knock.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
    pollfd waiting{.fd = socket.Get(), .events = POLLIN};
    std::array<char, 256> answer{};
    if (poll(&waiting, 1, 1000) <= 0) {
        return {};
    }
    const ssize_t read = recv(socket.Get(), answer.data(), answer.size(), MSG_DONTWAIT);
    return read > 0 ? std::string(answer.data(), static_cast<size_t>(read)) : std::string();
}

std::string Post(const std::string& path, const std::string& form)
{
    return "POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" +
           "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: " + std::to_string(form.size()) +
           "\r\n\r\n" + form;
}

/// What a game client sends at the earliest moment, and whether its answer has come.
struct GameCase
{
    const char* Name;
    std::function<void()> Send;
    std::function<bool()> IsAnswered;
};

/// The client's modules of the connection, and a sandbox that starts on another thread.
class SandboxStart : public test::CoreTest
{
protected:
    SandboxStart()
    {
        using namespace QEL;
        cspb::RegisterTypes();
        NetEventMgr::I().Trigger(NetEventType::Normal);
        ModuleMgr::I().Register(NetMgr::I());
        ModuleMgr::I().Register(GameServer::I());
        ModuleMgr::I().Register(GameTime::I());
        ModuleMgr::I().Register(NetEventMgr::I());
    }

    void TearDown() override
    {
        MessageMgr::UnregisterMsg("start");
        MessageMgr::ResetState();
        CoreTest::TearDown();
    }

    /// Starts a sandbox, and runs `reach` on this thread once it listens, before its services have put their handlers
    /// in place; the start goes on once `reach` has returned, and a little later, for what it sent to arrive.
    std::unique_ptr<Sandbox> Start(const std::function<void(const Sandbox&)>& reach)
    {
        std::atomic<const Sandbox*> listening = nullptr;
        std::atomic<bool> isReached = false;
        std::unique_ptr<Sandbox> started;
        std::jthread starting([&] {
            started = std::make_unique<Sandbox>(
                SandboxOptions{.DataFolder = m_Home / "data", .WhileStarting = [&](const Sandbox& servers) {
                                   listening = &servers;
                                   for (auto limit = std::chrono::steady_clock::now() + test::kHangLimit;
                                        !isReached && std::chrono::steady_clock::now() < limit;) {
                                       std::this_thread::sleep_for(1ms);
                                   }
                                   std::this_thread::sleep_for(200ms);
                               }});
        });
        PumpUntil([&] { return listening != nullptr; });
        reach(*listening);
        isReached = true;
        starting.join();
        return started;
    }

    /// Connects the game server's client to `host` with its key and waits for the outcome.
    QEL::SocketError ConnectToGame(const GameHost& host)
    {
        GameServer::SetServerKey(host.PublicKey());
        const auto connected = std::make_shared<std::optional<QEL::SocketError>>();
        GameServer::I().Connect(GameHost::Address(), host.Port(),
                                [connected](QEL::SocketError error) { *connected = error; });
        PumpUntil([&] { return connected->has_value(); });
        return connected->value();
    }

private:
    const TemporaryFolder m_Home;
};

TEST_F(SandboxStart, EachPortServesWhatReachesItWhileTheSandboxStartsOnceItsHandlersAreInPlace)
{
    struct HttpCase
    {
        const char* Name;
        std::string Request;
        const char* Answer;
    };
    const HttpCase httpCases[] = {
        {"the entrance", "GET /entrance HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n", "\"gate_addr\""},
        {"the account service", Post("/authorize/anonymous", "client_id=q7%3Atest&user=early&password=secret"),
         "\"jwt\""},
        {"the chat server's check of an account", Post("/chat/auth", "user=gateway2%7Cq7%7C1001&token=none"),
         "invalid"},
    };
    for (const HttpCase& http : httpCases) {
        SCOPED_TRACE(http.Name);
        std::unique_ptr<RawRequest> request;
        const std::unique_ptr<Sandbox> servers = Start([&](const Sandbox& listening) {
            request = std::make_unique<RawRequest>(listening.Http().Port(), http.Request);
        });
        const std::string answer = request->Answer();
        EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer;
        EXPECT_NE(answer.find(http.Answer), std::string::npos) << answer;
    }

    std::vector<size_t> lists;
    std::vector<int> logins;
    MessageMgr::RegisterMsg("start", [&](const cspb::ServersAck& ack) { lists.push_back(ack.servers.size()); });
    MessageMgr::RegisterMsg("start", [&](const cspb::LoginAck& ack) { logins.push_back(ack.errCode); });
    const GameCase gameCases[] = {
        {"the server list", [] { MessageMgr::Send(cspb::ServersReq()); }, [&] { return !lists.empty(); }},
        {"the log-in",
         [] {
             cspb::LoginReq login;
             login.playerID = 1001;
             login.accountToken = "a token that the gateway never gave";
             MessageMgr::Send(login);
         },
         [&] { return !logins.empty(); }},
    };
    for (const GameCase& game : gameCases) {
        SCOPED_TRACE(game.Name);
        bool isSent = false;
        const auto connected = std::make_shared<std::optional<QEL::SocketError>>();
        const std::unique_ptr<Sandbox> servers = Start([&](const Sandbox& listening) {
            GameServer::SetServerKey(listening.Game().PublicKey());
            GameServer::I().Connect(GameHost::Address(), listening.Game().Port(),
                                    [connected](QEL::SocketError error) { *connected = error; });
            // A sandbox that answers the key exchange before its handlers are in place lets the request in now.
            for (auto limit = std::chrono::steady_clock::now() + 1s;
                 !connected->has_value() && std::chrono::steady_clock::now() < limit;) {
                Step(0);
            }
            if (connected->has_value()) {
                game.Send();
                isSent = true;
                Step(0);
            }
        });
        PumpUntil([&] { return connected->has_value(); });
        ASSERT_EQ(*connected, QEL::SocketError::Success);
        if (!isSent) {
            game.Send();
        }
        PumpUntil([&] { return game.IsAnswered() || !GameServer::I().IsConnected(); });
        EXPECT_TRUE(game.IsAnswered());
        GameServer::I().Disconnect();
        PumpUntil([] { return !GameServer::I().IsConnected(); });
    }
    EXPECT_EQ(lists, std::vector<size_t>{1});
    EXPECT_EQ(logins, std::vector{LoginService::kTokenRefused}) << "the log-in's own refusal";
}

TEST_F(SandboxStart, AClientThatTriesTheServicesAgainAndAgainWhileTheSandboxStartsIsAnsweredAndHoldsUpNoStart)
{
    // What the two threads use is theirs as much as the test's: a start that never ends leaves them running after the
    // test has failed and returned.
    struct Shared
    {
        TemporaryFolder Home;
        int Port = 0;
        std::atomic<bool> IsAnswered = false;
        std::atomic<bool> IsStarted = false;
    };
    const auto shared = std::make_shared<Shared>();
    {
        // The ports of an earlier run, which the next start takes again.
        const Sandbox earlier({.DataFolder = shared->Home / "data"});
        shared->Port = earlier.Http().Port();
    }
    std::jthread client([shared](const std::stop_token& stop) {
        while (!stop.stop_requested() && !shared->IsAnswered) {
            try {
                const RawRequest request(shared->Port,
                                         "GET /entrance HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
                shared->IsAnswered = request.Answer().starts_with("HTTP/1.1 200");
            } catch (const std::runtime_error&) {
                // Refused while nothing listens.
            }
        }
    });
    std::jthread starting([shared] {
        const Sandbox again({.DataFolder = shared->Home / "data"});
        shared->IsStarted = true;
        for (auto limit = std::chrono::steady_clock::now() + test::kHangLimit;
             !shared->IsAnswered && std::chrono::steady_clock::now() < limit;) {
            std::this_thread::sleep_for(1ms);
        }
    });
    for (auto limit = std::chrono::steady_clock::now() + test::kHangLimit;
         !shared->IsStarted && std::chrono::steady_clock::now() < limit;) {
        std::this_thread::sleep_for(1ms);
    }
    if (!shared->IsStarted) {
        // Both would wait for ever.
        starting.detach();
        client.detach();
        FAIL() << "the start waits for a request that waits for the start";
    }
    starting.join();
    EXPECT_TRUE(shared->IsAnswered);
}

TEST_F(SandboxStart, ARequestThatNoHandlerTakesIsAnsweredWithAnError)
{
    const Sandbox servers;
    const RawRequest nowhere(servers.Http().Port(), "GET /no/such/route HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const std::string answer = nowhere.Answer();
    EXPECT_TRUE(answer.starts_with("HTTP/1.1 404")) << answer;
    const std::optional<Json> body = Json::TryParse(answer.substr(std::min(answer.find("\r\n\r\n"), answer.size())));
    ASSERT_TRUE(body) << answer;
    EXPECT_EQ(body->Get("error_code").IntOr(0), 404) << answer;

    // A game server without the log-in: the requests whose answers carry an error code get it, with their request's
    // id; any other is answered with the server's error log, which the client shows.
    GameHost bare;
    bare.Open();
    std::vector<std::pair<int64_t, int>> answers;
    std::vector<std::string> logs;
    MessageMgr::RegisterMsg("start",
                            [&](const cspb::LoginAck& ack) { answers.emplace_back(ack.requestID, ack.errCode); });
    MessageMgr::RegisterMsg("start", [&](const cspb::ServersAck& ack) { answers.emplace_back(0, ack.errCode); });
    MessageMgr::RegisterMsg("start",
                            [&](const cspb::ServerLogNtf& log) { logs.push_back(log.level + " " + log.logMsg); });
    ASSERT_EQ(ConnectToGame(bare), QEL::SocketError::Success);
    cspb::LoginReq login;
    login.requestID = 7;
    MessageMgr::Send(login);
    PumpUntil([&] { return answers.size() == 1; });
    MessageMgr::Send(cspb::ServersReq());
    MessageMgr::Send(cspb::PlayerInfoReq());
    PumpUntil([&] { return answers.size() == 2 && logs.size() == 1; });
    EXPECT_EQ(answers, (std::vector<std::pair<int64_t, int>>{{7, GameHost::kNoHandler}, {0, GameHost::kNoHandler}}));
    EXPECT_THAT(logs, testing::ElementsAre(
                          testing::AllOf(testing::StartsWith("error "), testing::HasSubstr("cspb.PlayerInfoReq"))));
    GameServer::I().Disconnect();
    PumpUntil([] { return !GameServer::I().IsConnected(); });
}

TEST_F(SandboxStart, ARequestThatAHandlerTakesBeforeTheLogInIsAnsweredWithAnError)
{
    // A request that a service takes, for a player or a city, reaches no service before the log-in: the host answers it
    // as one that no handler takes, with the server's error log that names it. A service served some of them for
    // player 0 and dropped the others without a word.
    const Sandbox servers({.ContentFolder = test::WholeContentFolder()});
    std::vector<std::string> logs;
    int listedServers = 0;
    MessageMgr::RegisterMsg("start",
                            [&](const cspb::ServerLogNtf& log) { logs.push_back(log.level + " " + log.logMsg); });
    MessageMgr::RegisterMsg("start", [&](const cspb::ServersAck&) { ++listedServers; });
    ASSERT_EQ(ConnectToGame(servers.Game()), QEL::SocketError::Success);

    const std::vector<std::pair<const char*, std::function<void()>>> requests = {
        {"cspb.PlayerInfoReq", [] { MessageMgr::Send(cspb::PlayerInfoReq()); }},
        {"cspb.GotoNextSceneReq", [] { MessageMgr::Send(cspb::GotoNextSceneReq()); }},
        {"cspb.GMReq", [] { MessageMgr::Send(cspb::GMReq()); }},
        {"cspb.BattleRoomListReq", [] { MessageMgr::Send(cspb::BattleRoomListReq()); }},
        {"cspb.BattleQuitReq", [] { MessageMgr::Send(cspb::BattleQuitReq()); }},
        {"cspb.WildMapViewReq", [] { MessageMgr::Send(cspb::WildMapViewReq()); }},
    };
    for (const auto& [name, send] : requests) {
        SCOPED_TRACE(name);
        logs.clear();
        send();
        // The host answers a connection's requests in their order: once the list of servers has come, so has
        // whatever answers the request before it.
        const int listed = listedServers;
        MessageMgr::Send(cspb::ServersReq());
        PumpUntil([&] { return listedServers > listed; });
        EXPECT_THAT(logs,
                    testing::ElementsAre(testing::AllOf(testing::StartsWith("error "), testing::HasSubstr(name))));
    }
    GameServer::I().Disconnect();
    PumpUntil([] { return !GameServer::I().IsConnected(); });
}

TEST_F(SandboxStart, ARequestThatItsHandlerFailsToServeOrOfAKindThatTheServerDoesNotKnowIsAnsweredWithAnError)
{
    // A handler that throws before it answers, and a frame that holds no message that the server knows: each was left
    // unanswered (the first) or ended the connection (the second), where the client is told and goes on.
    GameHost bare;
    bare.On<cspb::LoginReq>([](Session&, const cspb::LoginReq&) { throw std::runtime_error("the log-in broke"); });
    bare.On<cspb::PlayerInfoReq>(
        [](Session&, const cspb::PlayerInfoReq&) { throw std::runtime_error("the player's record broke"); });
    bare.On<cspb::GMReq>([](Session& session, const cspb::GMReq&) {
        session.Send(cspb::GMAck());
        throw std::runtime_error("the command broke after its answer");
    });
    bare.On<cspb::ServersReq>([](Session& session, const cspb::ServersReq&) { session.Send(cspb::ServersAck()); });
    bare.Open();
    std::vector<std::string> answers;
    MessageMgr::RegisterMsg("start", [&](const cspb::LoginAck& ack) {
        answers.push_back(Concat("LoginAck ", ack.requestID, " ", ack.errCode));
    });
    MessageMgr::RegisterMsg("start", [&](const cspb::GMAck&) { answers.emplace_back("GMAck"); });
    MessageMgr::RegisterMsg("start", [&](const cspb::ServersAck&) { answers.emplace_back("ServersAck"); });
    MessageMgr::RegisterMsg("start",
                            [&](const cspb::ServerLogNtf& log) { answers.push_back(log.level + " " + log.logMsg); });
    ASSERT_EQ(ConnectToGame(bare), QEL::SocketError::Success);

    struct Case
    {
        const char* Name;
        std::function<void()> Send;
        const char* Expected; ///< Before the list of servers that is asked for after it.
    };
    const Case cases[] = {
        {"a failed answer with an error code",
         [] {
             cspb::LoginReq login;
             login.requestID = 9;
             MessageMgr::Send(login);
         },
         "LoginAck 9 1019"},
        {"a failed answer without one", [] { MessageMgr::Send(cspb::PlayerInfoReq()); },
         "error The server failed to serve cspb.PlayerInfoReq"},
        {"a failure after the answer", [] { MessageMgr::Send(cspb::GMReq()); }, "GMAck"},
        {"a message that the server does not know",
         [] {
             base::ByteWriter frame;
             frame.WriteUInt32(0xfeedbeefU);
             GameServer::I().Send(frame.Data(), cspb::ServersReq());
         },
         "error The server knows no message of the id 4276993775"},
    };
    test::ExpectError("the log-in broke");
    test::ExpectError("the player's record broke");
    test::ExpectError("the command broke after its answer");
    for (const Case& c : cases) {
        answers.clear();
        c.Send();
        // The host answers a connection's requests in their order.
        MessageMgr::Send(cspb::ServersReq());
        PumpUntil(
            [&] { return (!answers.empty() && answers.back() == "ServersAck") || !GameServer::I().IsConnected(); });
        EXPECT_EQ(answers, (std::vector<std::string>{c.Expected, "ServersAck"})) << c.Name;
        ASSERT_TRUE(GameServer::I().IsConnected()) << c.Name;
    }
    GameServer::I().Disconnect();
    PumpUntil([] { return !GameServer::I().IsConnected(); });
}

TEST_F(SandboxStart, TheChatServerIsNamedOnlyOnceItServes)
{
    if (!ChatService::IsAvailable()) {
        GTEST_SKIP() << "prosody is not installed";
    }
    const Sandbox servers;
    const auto located = [&] {
        const RawRequest lookup(servers.Http().Port(), Post("/batchlocate", "services=chatserver"));
        const std::string answer = lookup.Answer();
        const std::optional<Json> body =
            Json::TryParse(answer.substr(std::min(answer.find("\r\n\r\n"), answer.size())));
        return body ? body->Get("servers").Get("chatserver").Get("port").IntOr(-1) : -1;
    };
    // The HTTP host was named in its place, to which a client would have spoken the chat's protocol.
    EXPECT_EQ(located(), 0);
    ChatService& chat = servers.Get<ChatService>();
    chat.Start();
    EXPECT_EQ(located(), chat.Port());
}

// A start that fails at any of its steps after the ports listen: what reached the ports meanwhile. Before, the requests
// that waited for the HTTP host woke as it stopped and were served by the handlers of services already destroyed, and
// the sandbox died of it; the start's own error now ends it, and each request is refused.
TEST_F(SandboxStart, AStartThatFailsAtAnyStepRefusesWhatWaitsForItAndEndsWithItsError)
{
    struct FailingStep
    {
        const char* Name;
        /// What the start's error says.
        const char* Error;
        /// Readies the data folder before the start.
        std::function<void(const std::string& data)> Before;
        /// Breaks the start once its ports listen.
        std::function<void(const std::string& data)> WhileListening;
        std::function<void(Sandbox&)> BeforeServing;
    };
    // What the log viewer, which has a port of its own, said to a device that knocked while the start was under way.
    std::string viewerAnswer;
    const FailingStep steps[] = {
        {"a service whose file is damaged",
         "accounts.json",
         [](const std::string& data) { File::WriteText(Path::Combine(data, "accounts.json"), "{\"accounts\": ["); },
         {},
         {}},
        {"the kept ports and key, which cannot be written",
         "server.json",
         {},
         // A folder stands where the file goes.
         [](const std::string& data) { Directory::Create(Path::Combine(data, "server.json")); },
         {}},
        {"the owner's last step, the clients' settings that cannot be written",
         "settings.json",
         {},
         {},
         [](Sandbox& servers) { throw IoError("write", Path::Combine(servers.DataFolder(), "settings.json"), EROFS); }},
        {"the owner's last step, with a device's remote console knocking on the log viewer meanwhile",
         "settings.json",
         {},
         {},
         [&viewerAnswer](Sandbox& servers) {
             viewerAnswer = KnockOnTheLogViewer(servers.Get<LogViewerService>().Port());
             throw IoError("write", Path::Combine(servers.DataFolder(), "settings.json"), EROFS);
         }},
    };
    for (const FailingStep& step : steps) {
        SCOPED_TRACE(step.Name);
        const TemporaryFolder home;
        const std::string data = home / "data";
        Directory::Create(data);
        if (step.Before) {
            step.Before(data);
        }
        std::vector<std::unique_ptr<RawRequest>> requests;
        Descriptor game;
        std::string error;
        try {
            const Sandbox servers(
                {.DataFolder = data,
                 .WhileStarting =
                     [&](const Sandbox& listening) {
                         // A player's sign-in and a client's first look at the entrance, and a game connection.
                         requests.push_back(std::make_unique<RawRequest>(
                             listening.Http().Port(),
                             Post("/authorize/anonymous", "client_id=q7%3Atest&user=u&password=p")));
                         requests.push_back(std::make_unique<RawRequest>(
                             listening.Http().Port(),
                             "GET /entrance HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n"));
                         game = Descriptor(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
                         const sockaddr_in address{.sin_family = AF_INET,
                                                   .sin_port = htons(static_cast<uint16_t>(listening.Game().Port())),
                                                   .sin_addr = {htonl(INADDR_LOOPBACK)}};
                         ASSERT_EQ(connect(game.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
                         test::BlockUntil([&] { return listening.Http().WaitingCount() == 2; });
                         if (step.WhileListening) {
                             step.WhileListening(data);
                         }
                     },
                 .BeforeServing = step.BeforeServing});
            ADD_FAILURE() << "the start went through";
        } catch (const std::exception& failure) {
            error = failure.what();
        }
        EXPECT_NE(error.find(step.Error), std::string::npos) << error;
        ASSERT_EQ(requests.size(), 2U);
        for (const std::unique_ptr<RawRequest>& request : requests) {
            const std::string answer = request->Answer();
            EXPECT_TRUE(answer.starts_with("HTTP/1.1 503")) << answer;
        }
        // The game port served nothing, and let the connection go.
        std::array<char, 64> buffer{};
        EXPECT_LE(recv(game.Get(), buffer.data(), buffer.size(), 0), 0);
        EXPECT_EQ(viewerAnswer, "") << "the log viewer answered for a start that failed";
    }
}

} // namespace
} // namespace sandbox
