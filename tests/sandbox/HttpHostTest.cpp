#include "sandbox/http/HttpHost.h"

#include "base/files/Descriptor.h"
#include "engine/http/Http.h"
#include "support/base/BlockUntil.h"
#include "support/engine/EngineTest.h"

#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <thread>

namespace sandbox {
namespace {

using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;

/// A connection to the host that has sent nothing yet.
Descriptor Connect(const HttpHost& host)
{
    Descriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address{.sin_family = AF_INET,
                              .sin_port = htons(static_cast<uint16_t>(host.Port())),
                              .sin_addr = {htonl(INADDR_LOOPBACK)}};
    if (connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("cannot connect to the host");
    }
    // A hang of the host ends the test rather than the run.
    const timeval patience{.tv_sec = test::kHangLimit.count(), .tv_usec = 0};
    setsockopt(socket.Get(), SOL_SOCKET, SO_RCVTIMEO, &patience, sizeof patience);
    return socket;
}

/// A connection to the host that has sent the head of a request without its end, and waits.
Descriptor StartRequest(const HttpHost& host)
{
    Descriptor socket = Connect(host);
    const std::string head = "GET /files/a HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    send(socket.Get(), head.data(), head.size(), MSG_NOSIGNAL);
    return socket;
}

/// What the host sends until it ends the connection.
std::string ReadAll(const Descriptor& socket)
{
    std::string text;
    std::array<char, 512> answer{};
    ssize_t count = 0;
    while ((count = recv(socket.Get(), answer.data(), answer.size(), 0)) > 0) {
        text.append(answer.data(), static_cast<size_t>(count));
    }
    return text;
}

/// Whether the host ends the connection, perhaps after an answer, waiting for that as long as it takes.
bool HostCloses(const Descriptor& socket)
{
    std::array<char, 512> answer{};
    ssize_t count = 0;
    while ((count = recv(socket.Get(), answer.data(), answer.size(), 0)) > 0) {
    }
    return count == 0;
}

/// Whether the host has closed the connection already.
bool HasClosed(const Descriptor& socket)
{
    pollfd watched{.fd = socket.Get(), .events = POLLIN};
    return poll(&watched, 1, 0) > 0;
}

class Http : public test::EngineTest
{
protected:
    Http()
    {
        Host.Open();
        Host.Get("/files/*", [](const Request& request) { return Response{.Body = request.Path}; });
        Host.Get("/files/special", [](const Request&) { return Response{.Body = "special"}; });
    }

    HttpResponse Get(const std::string& path) const { return engine::Http::SendBlocking({.Url = Host.Url(path)}); }

    HttpHost Host;
};

TEST_F(Http, TheBestPatternAnswersAndEveryRequestIsNoted)
{
    test::ExpectError("boom");
    Host.Get("/broken", [](const Request&) -> Response { throw std::runtime_error("boom"); });

    EXPECT_EQ(Get("/files/a%20b?x=1%262").Text(), "/files/a b");
    EXPECT_EQ(Get("/files/special").ContentLength, 7);
    EXPECT_EQ(Get("/nothing").StatusCode, 404);
    EXPECT_EQ(Get("/broken").StatusCode, 500);
    EXPECT_EQ(Host.Journal().size(), 4u);
    EXPECT_EQ(Host.Journal("/files/*").at(0).Param("x"), "1&2");
}

TEST_F(Http, FormsOfAnySizeAndBothKindsAreRead)
{
    Host.Post("/form",
              [](const Request& request) { return Response{.Body = request.BearerToken() + request.Param("a")}; });
    HttpRequest request{.Url = Host.Url("/form"), .Method = HttpMethod::Post};
    request.Headers.Set("Authorization", "Bearer key");
    EXPECT_EQ(engine::Http::SendBlocking(request).Text(), "key");

    const std::string text(20'000, '=');
    request.AddField("a", text);
    EXPECT_EQ(engine::Http::SendBlocking(request).Text(), "key" + text);

    request.AddFile("log", AsBytes("lines"), "log.txt");
    EXPECT_EQ(engine::Http::SendBlocking(request).Text(), "key" + text);
    EXPECT_EQ(Host.Journal().back().Form.GetOr("log"), "lines");
    EXPECT_EQ(Host.Journal().back().FileNames.GetOr("log"), "log.txt");
}

TEST_F(Http, AFaultSpoilsItsOwnRouteAsOftenAsItIsTold)
{
    Host.SetFault("/files/a", HttpFault::Refuse, 1);
    EXPECT_TRUE(Get("/files/b").IsSuccess());
    EXPECT_EQ(Get("/files/a").StatusCode, 503);
    EXPECT_TRUE(Get("/files/a").IsSuccess());

    Host.SetFault("/files/a", HttpFault::Garbage);
    EXPECT_THAT(Get("/files/a").Text(), testing::AllOf(testing::SizeIs(8), testing::Ne("/files/a")));

    Host.SetFault("/files/a", HttpFault::Cut);
    EXPECT_EQ(Get("/files/a").State, engine::HttpState::Error);

    Host.SetFault("/files/a", HttpFault::Truncated);
    EXPECT_TRUE(Get("/files/a").IsSuccess());
    EXPECT_EQ(Get("/files/a").Text(), "/fil");

    // The client gives up on the stated terabyte once the connection closes.
    Host.SetFault("/files/a", HttpFault::HugeLength);
    EXPECT_EQ(Get("/files/a").State, engine::HttpState::Error);
}

TEST_F(Http, AStallLastsUntilItIsLiftedOrTheHostStops)
{
    const auto stall = [&] {
        Host.SetFault("*", HttpFault::Stall, 1);
        const engine::Task<HttpResponse> held = engine::Http::SendAsync({.Url = Host.Url("/files/a")});
        PumpUntil([&] { return Host.StalledCount() == 1; });
        return held;
    };
    const auto lifted = stall();
    EXPECT_TRUE(Get("/files/b").IsSuccess());
    Host.ClearFaults();
    EXPECT_EQ(Await(lifted).Text(), "/files/a");

    const auto stopped = stall();
    Host.Stop();
    EXPECT_FALSE(Await(stopped).IsSuccess());
}

// A stop while a handler works on its answer, as a SIGTERM among sign-ins: the answer goes out whole, and a request
// that the host held is refused. Before, the host stopped listening at once and the library left the body of an answer
// that it had not begun unsent: the client read a 200 cut after its head, for a sign-in that had been made.
TEST_F(Http, AStopWhileAnAnswerIsUnderWayLetsItGoOutWholeAndRefusesWhatItHeld)
{
    const std::string body(64 * 1024, 'x');
    std::string held;
    Host.SetFault("/files/held", HttpFault::Stall, 1);
    Host.Get("/slow", [&](const Request&) {
        // The host runs one handler at a time, so this one waits on a request that needs none: one that it holds
        // until it stops.
        const Descriptor waiting = Connect(Host);
        const std::string request = "GET /files/held HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        send(waiting.Get(), request.data(), request.size(), MSG_NOSIGNAL);
        held = ReadAll(waiting);
        return Response{.Body = body};
    });
    const Descriptor client = Connect(Host);
    const std::string request = "GET /slow HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    send(client.Get(), request.data(), request.size(), MSG_NOSIGNAL);
    test::BlockUntil([&] { return Host.StalledCount() == 1; });
    std::thread stopping([&] { Host.Stop(); });
    const std::string answer = ReadAll(client);
    stopping.join();

    EXPECT_TRUE(answer.starts_with("HTTP/1.1 200")) << answer.substr(0, 100);
    EXPECT_TRUE(answer.ends_with(body)) << "an answer of " << answer.size() << " bytes, cut";
    EXPECT_TRUE(held.starts_with("HTTP/1.1 503")) << held.substr(0, 100);
}

TEST_F(Http, ATestsHostWaitsForARequestThatComesLaterThanItsUsualLimit)
{
    // As a client on a busy machine whose thread stood still between its connect and its request: the tests lift the
    // limit to their own, where the host had dropped the connection after five seconds and the client read an empty
    // answer.
    EXPECT_EQ(std::string(kHangLimitVariable), test::kHangLimitVariable);
    const Descriptor late = Connect(Host);
    std::this_thread::sleep_for(HttpHost::kSilenceLimit + std::chrono::seconds(1));
    const std::string request = "GET /files/late HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    ASSERT_EQ(send(late.Get(), request.data(), request.size(), MSG_NOSIGNAL), static_cast<ssize_t>(request.size()));
    EXPECT_THAT(ReadAll(late), testing::AllOf(testing::StartsWith("HTTP/1.1 200"), testing::EndsWith("/files/late")));
}

TEST_F(Http, ConnectionsThatStopHalfwayThroughARequestHoldUpNoOtherAndAreDroppedAfterTheReadTimeOut)
{
    {
        // A time-out that this test never reaches.
        HttpHost patient(0, std::chrono::minutes(10));
        patient.Open();
        std::vector<Descriptor> halves;
        for (int count = 0; count < 100; ++count) {
            halves.push_back(StartRequest(patient));
        }
        const HttpResponse answer = engine::Http::SendBlocking({.Url = patient.Url("/nothing")});
        EXPECT_EQ(answer.StatusCode, 404);
        EXPECT_EQ(std::ranges::count_if(halves, HasClosed), 0) << "the answer came only once they were dropped";
    }
    HttpHost hasty(0, std::chrono::milliseconds(50));
    hasty.Open();
    const Descriptor half = StartRequest(hasty);
    const Descriptor silent = Connect(hasty);
    EXPECT_TRUE(HostCloses(half));
    EXPECT_TRUE(HostCloses(silent));
    EXPECT_EQ(engine::Http::SendBlocking({.Url = hasty.Url("/nothing")}).StatusCode, 404);
}

/// Sends a whole request that asks for `path` and closes nothing.
void SendRequest(const Descriptor& socket, const std::string& path)
{
    const std::string request = "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    send(socket.Get(), request.data(), request.size(), MSG_NOSIGNAL);
}

TEST_F(Http, EveryConnectionThatThePortTookBeforeAStopIsAnswered)
{
    // Every worker is held: one by a stalled request, which the stop answers first and so tells that it has begun,
    // the others by requests that stop halfway. The next connection waits for a worker with its request sent, and the
    // library had dropped it unanswered once its port had closed.
    Host.SetFault("/files/held", HttpFault::Stall, 1);
    const Descriptor stalled = Connect(Host);
    SendRequest(stalled, "/files/held");
    test::BlockUntil([&] { return Host.StalledCount() == 1; });
    std::vector<Descriptor> halves;
    for (size_t count = 1; count < HttpHost::kMostWorkers; ++count) {
        halves.push_back(StartRequest(Host));
    }
    const Descriptor waiting = Connect(Host);
    SendRequest(waiting, "/files/waiting");

    std::thread stopping([&] { Host.Stop(); });
    EXPECT_TRUE(ReadAll(stalled).starts_with("HTTP/1.1 503"));
    halves.clear();
    stopping.join();

    EXPECT_THAT(ReadAll(waiting), testing::StartsWith("HTTP/1.1 503"));
}

TEST_F(Http, AHostThatCannotStartThrowsAndLeavesNoThreadBehind)
{
    // No descriptor is left beyond the one that the host listens on, so its connection to its own port, which it
    // makes as it starts, fails after its listening thread has begun: that thread had been joined while it still
    // listened, and the constructor never returned.
    rlimit kept{};
    getrlimit(RLIMIT_NOFILE, &kept);
    rlim_t lowestFree = 0;
    {
        const Descriptor probe(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        lowestFree = static_cast<rlim_t>(probe.Get());
    }
    const rlimit few{.rlim_cur = lowestFree + 1, .rlim_max = kept.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
    std::string outcome = "started";
    try {
        const HttpHost host;
    } catch (const std::exception& error) {
        outcome = error.what();
    }
    setrlimit(RLIMIT_NOFILE, &kept);
    EXPECT_THAT(outcome, testing::HasSubstr("cannot reach its own HTTP port"));
    Host.Get("/after", [](const Request&) { return Response{.Body = "after"}; });
    EXPECT_EQ(Get("/after").StatusCode, 200);
}

} // namespace
} // namespace sandbox
