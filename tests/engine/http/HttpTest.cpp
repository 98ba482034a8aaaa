/*
 * Drives the HTTP client against small servers on loopback and checks how each exchange ends. A
 * test tells a server how to answer a path, sends a request, then compares the response with what
 * the server recorded. Most requests go through Send, which awaits the asynchronous route; the
 * callback of Http::Send serves where its thread, or its absence, matters. Where a peer must stay
 * mute or drip its very status line, plain sockets take the server's place. The default time limit
 * and the extra authority file are static settings, so a test that changes one sets it again
 * afterwards.
 */
#include "engine/http/Http.h"

#include "base/files/File.h"
#include "base/files/TemporaryFolder.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "engine/tasks/MainThread.h"
#include "support/engine/EngineTest.h"
#include "support/engine/LoopbackHttpServer.h"

#include <atomic>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace engine {
namespace {

using test::LoopbackHttpServer;
using test::ServerReply;

class HttpTest : public test::EngineTest
{
protected:
    HttpResponse Send(HttpRequest request) { return Await(Http::SendAsync(std::move(request))); }

    static ServerReply RedirectTo(const std::string& location)
    {
        ServerReply reply{.Body = "moved", .Status = 302};
        reply.Headers.Set("Location", location);
        return reply;
    }

    LoopbackHttpServer server;
};

TEST_F(HttpTest, IsSentFromAnyThreadAndEndsOnTheMainOne)
{
    server.Reply("/old", RedirectTo("/new"));
    server.Reply("/new", {.Body = "gone", .Status = 410});
    std::optional<HttpResponse> response;
    std::jthread([&] {
        Http::Send({.Url = server.Url("/old")}, [&](const HttpResponse& ended) {
            EXPECT_TRUE(MainThread::IsCurrent());
            response = ended;
        });
    }).join();
    // The thread has been joined, so the request is registered, yet its callback cannot have run:
    // it is due on the main thread, which has not pumped since. The count is therefore exactly
    // one, without a race.
    EXPECT_EQ(Http::PendingCount(), 1);
    PumpUntil([&] { return response.has_value(); });

    EXPECT_EQ(Http::PendingCount(), 0);
    EXPECT_EQ(response->State, HttpState::Finished);
    EXPECT_FALSE(response->IsSuccess());
    EXPECT_EQ(response->StatusMessage, "Gone");
    EXPECT_EQ(response->Text(), "gone");
    EXPECT_EQ(response->Headers.Get("content-length"), "4");
    // The response holds the headers of the last answer only; Location belonged to the 302 before
    // it.
    EXPECT_FALSE(response->Headers.Has("Location"));
}

TEST_F(HttpTest, FormFieldsKeepTheirOrderWithAnyMethod)
{
    for (const HttpMethod method : {HttpMethod::Post, HttpMethod::Put, HttpMethod::Delete, HttpMethod::Patch}) {
        HttpRequest request{.Url = server.Url("/form?q=a b"), .Method = method};
        // The ampersand has to become %26, or the server would read another field. The space
        // becomes %20 and 水 its three UTF-8 bytes, E6 B0 B4. The empty value of the next field
        // still leaves its name and equals sign.
        request.AddField("z", "a&b 水");
        request.AddField("a", "");
        request.Headers.Set("udid", "7");
        Send(request);

        const test::ReceivedRequest received = server.LastRequest();
        EXPECT_EQ(received.Method, ToUpper(EnumName(method)));
        EXPECT_EQ(received.Body, "z=a%26b%20%E6%B0%B4&a=");
        EXPECT_EQ(received.Query.at("q"), "a b");
        EXPECT_EQ(received.Headers.Get("udid"), "7");
    }
}

TEST_F(HttpTest, UploadsRawAndMultipartBodiesWithProgress)
{
    // A zero byte would end a C string, 255 occurs nowhere in valid UTF-8, and 13, 10 is the line
    // break that multipart framing uses, so handling the body as text would show.
    const Bytes binary = {0, 255, 13, 10};
    Send({.Url = server.Url("/raw"), .Method = HttpMethod::Post, .Body = binary});
    EXPECT_EQ(server.LastRequest().Body, ToText(binary));

    const TemporaryFolder folder;
    File::WriteText(folder / "large.log", std::string(200'000, 'x'));
    HttpRequest request{.Url = server.Url("/upload"), .Method = HttpMethod::Post};
    request.AddField("kind", "log");
    request.AddFile("picture", binary, "image.png", "image/png");
    request.Form.push_back({.Name = "log", .SourcePath = folder / "large.log"});
    std::pair<int64_t, int64_t> progress;
    request.OnUploadProgress = [&](int64_t done, int64_t total) { progress = {done, total}; };
    Send(request);

    const test::ReceivedRequest received = server.LastRequest();
    EXPECT_EQ(received.Form.at("kind"), "log");
    EXPECT_EQ(received.Form.at("picture"), ToText(binary));
    EXPECT_EQ(received.FileNames.at("picture"), "image.png");
    EXPECT_EQ(received.Form.at("log").size(), 200'000U);
    // The progress counts the whole multipart body, with the other parts and the boundaries, and
    // so exceeds the 200,000 bytes of the file alone.
    EXPECT_GT(progress.first, 200'000);
    EXPECT_EQ(progress.first, progress.second);
}

TEST_F(HttpTest, StreamsOnlyTheBodiesOfSuccessfulAnswers)
{
    const std::string content = Repeat("0123456789", 20'000);
    server.Reply("/file", {.Body = content});
    server.Reply("/error", {.Body = "no", .Status = 500});
    server.Reply("/cut", {.Body = content, .CutAfter = 10});
    server.Reply("/chunked", {.Body = "abc", .Chunked = true});
    std::string streamed;
    int64_t announced = 0;
    // Empties streamed for each request, so that a check sees only the pieces of its own. The
    // announced length is not emptied and lasts until OnBodyStart is called again.
    const auto get = [&](const char* path) {
        streamed.clear();
        return HttpRequest{.Url = server.Url(path),
                           .OnBodyStart = [&](const HttpResponse& start) { announced = start.ContentLength; },
                           .OnData = [&](ByteSpan piece) { streamed += AsText(piece); }};
    };

    // With OnData set, a successful body goes to the callback in pieces and Body stays empty. The
    // content is ten digits 20,000 times, 200,000 bytes.
    EXPECT_TRUE(Send(get("/file")).Body.empty());
    EXPECT_EQ(streamed, content);
    // The body of a 500 goes the other way: it stays in the response, and OnData gets none of it.
    EXPECT_EQ(Http::SendBlocking(get("/error")).Text(), "no");
    EXPECT_EQ(streamed, "");
    // The server breaks off after 10 of 200,000 bytes, which must count as an error and not as a
    // short success.
    EXPECT_EQ(Http::SendBlocking(get("/cut")).State, HttpState::Error);
    EXPECT_EQ(announced, 200'000);
    EXPECT_TRUE(Http::SendBlocking(get("/chunked")).IsSuccess());
    // A chunked answer carries no Content-Length, and -1 stands for the unknown length; 0 would
    // mean an empty body.
    EXPECT_EQ(announced, -1);
    // An exception from OnData ends the transfer and reaches the caller of SendBlocking with its
    // type intact.
    EXPECT_THROW(Http::SendBlocking({.Url = server.Url("/file"), .OnData = [](ByteSpan) { throw IoError("full"); }}),
                 IoError);
}

TEST_F(HttpTest, TellsRefusalAndTheTwoTimeOutsApart)
{
    // A socket that is bound but not yet listening holds a port where connections are refused. The
    // port in the address is 0, so the kernel chooses one, and getsockname reads the choice back.
    const int silent = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    socklen_t size = sizeof address;
    ASSERT_EQ(bind(silent, reinterpret_cast<sockaddr*>(&address), size), 0);
    getsockname(silent, reinterpret_cast<sockaddr*>(&address), &size);
    const std::string host = Format("://127.0.0.1:{0}/", ntohs(address.sin_port));
    EXPECT_EQ(Send({.Url = "http" + host}).State, HttpState::Error);

    // The kernel now takes connections, but nobody answers a handshake or a request.
    listen(silent, 8);
    const TimeSpan brief = TimeSpan::FromSeconds(1);
    // On its own: loading the certificate store can hold up the other transfers for longer than their limit.
    EXPECT_EQ(Send({.Url = "https" + host, .ConnectTimeout = brief}).State, HttpState::ConnectionTimedOut);
    // Both are started before either is awaited, so their waits overlap. The first is ended by the
    // limit of the whole exchange; the second has an empty one, which leaves only the silence
    // limit to end it.
    const auto answer = Http::SendAsync({.Url = "http" + host, .Timeout = brief});
    const auto stall = Http::SendAsync({.Url = "http" + host, .Timeout = {}, .StallTimeout = brief});
    EXPECT_EQ(Await(answer).State, HttpState::TimedOut);
    EXPECT_EQ(Await(stall).State, HttpState::TimedOut);

    // A request that names no limit takes the default of its time.
    const TimeSpan usual = HttpRequest::DefaultTimeout();
    HttpRequest::SetDefaultTimeout(brief);
    // The default has been taken by the time SendAsync returns, so restoring the usual one before
    // the wait does not lengthen this request.
    const auto unnamed = Http::SendAsync({.Url = "http" + host});
    HttpRequest::SetDefaultTimeout(usual);
    EXPECT_EQ(HttpRequest{}.Timeout, usual);
    EXPECT_EQ(Await(unnamed).State, HttpState::TimedOut);
    close(silent);
}

// The silence limit counts from the last byte, so a peer that drips a byte now and then is not silent; the limit of the
// whole exchange, which every request has unless it names none, ends it.
TEST_F(HttpTest, ADripIsEndedByTheLimitOfTheWholeExchangeAndSilenceByTheSilenceLimit)
{
    // 1000 bytes at 100 ms each would take 100 s, so only a limit can end this answer. Its 2 s let
    // some 20 bytes through, and the gaps between them stay below the 0.5 s of silence allowed.
    server.Reply("/drip", {.Body = std::string(1000, 'x'), .DripEvery = std::chrono::milliseconds(100)});
    server.Reply("/silent", {.Body = std::string(1000, 'x'), .StallAfter = 10});
    const TimeSpan silence = TimeSpan::FromSeconds(0.5);
    const auto drip =
        Http::SendAsync({.Url = server.Url("/drip"), .Timeout = TimeSpan::FromSeconds(2), .StallTimeout = silence});
    const auto silent =
        Http::SendAsync({.Url = server.Url("/silent"), .Timeout = TimeSpan::FromSeconds(30), .StallTimeout = silence});
    const HttpResponse dripAnswer = Await(drip);
    // The silent one, whose whole exchange could last 30 s, was left before the drip's 2 s were over.
    ASSERT_TRUE(silent.IsCompleted());
    EXPECT_EQ(silent.Result().State, HttpState::TimedOut);
    EXPECT_EQ(dripAnswer.State, HttpState::TimedOut);
    // More bytes than fit in one silence limit: the drip outlasted it.
    EXPECT_GT(dripAnswer.Body.size(), 5U);
}

// The limit of an answer counts from its status line, however often its bytes come.
TEST_F(HttpTest, ADripIsLeftAtTheLimitOfItsAnswer)
{
    server.Reply("/drip", {.Body = std::string(1000, 'x'), .DripEvery = std::chrono::milliseconds(100)});
    const HttpResponse answer = Send({.Url = server.Url("/drip"),
                                      .Timeout = TimeSpan::FromMinutes(30),
                                      .StallTimeout = TimeSpan::FromSeconds(0.5),
                                      .AnswerTimeout = TimeSpan::FromSeconds(1.5)});
    EXPECT_EQ(answer.State, HttpState::TimedOut);
    EXPECT_EQ(answer.Error, "The answer took too long.");
    // It outlasted the silence limit, and ended long before its last byte.
    EXPECT_GT(answer.Body.size(), 5U);
    // 1.5 s at a byte every 100 ms gives about 15 bytes, well between the two bounds. What has
    // arrived stays in Body although the request timed out.
    EXPECT_LT(answer.Body.size(), 500U);
}

/// A peer on loopback that sends the first bytes of its answer at once and the rest a byte every 100 ms, for one
/// request.
class DrippingPeer
{
public:
    DrippingPeer(std::string answer, size_t sentAtOnce) : m_Listener(socket(AF_INET, SOCK_STREAM, 0))
    {
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        bind(m_Listener, reinterpret_cast<sockaddr*>(&address), size);
        getsockname(m_Listener, reinterpret_cast<sockaddr*>(&address), &size);
        listen(m_Listener, 1);
        m_Url = Format("http://127.0.0.1:{0}/", ntohs(address.sin_port));
        // Started last, when the socket already listens and the URL is set, so a client may
        // connect as soon as the constructor returns. The thread works through the this pointer,
        // so the object must outlive it.
        m_Thread = std::jthread([this, answer = std::move(answer), sentAtOnce](const std::stop_token& stop) {
            const int client = accept(m_Listener, nullptr, nullptr);
            std::array<char, 4096> request{};
            recv(client, request.data(), request.size(), 0);
            // Each turn sends one byte. With sentAtOnce at 55, bytes 0 to 54 leave without a pause
            // and byte 55 is the first to wait 100 ms. Sent rises only after a successful send,
            // and the test reads it while this loop may still run, hence the atomic.
            for (size_t sent = 0; sent < answer.size() && !stop.stop_requested(); sent = ++Sent) {
                if (sent >= sentAtOnce) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
                }
                // Once the client has left, MSG_NOSIGNAL makes this a failed call instead of a
                // SIGPIPE that would kill the test process.
                if (send(client, answer.data() + sent, 1, MSG_NOSIGNAL) != 1) {
                    break;
                }
            }
            close(client);
        });
    }
    ~DrippingPeer()
    {
        // Shutting the listener down wakes an accept still waiting for a client, which would
        // otherwise hold up the join. Assigning an empty jthread joins the old one; the descriptor
        // is closed only after that, because the thread may use it until then.
        shutdown(m_Listener, SHUT_RDWR);
        m_Thread.request_stop();
        m_Thread = {};
        close(m_Listener);
    }
    const std::string& Url() const { return m_Url; }

    std::atomic<size_t> Sent = 0;

private:
    int m_Listener;
    std::string m_Url;
    std::jthread m_Thread;
};

// The limit of an answer holds for every part of it that a peer drips: the status line, a header, the body. Each
// answer below would take some 10 s to drip whole; its limit is 1.5 s, and no silence limit is set.
TEST_F(HttpTest, AnAnswerThatDripsAnyOfItsPartsIsLeftAtItsLimit)
{
    const std::string statusLine = "HTTP/1.1 200 " + std::string(40, 'K') + "\r\n";
    const std::string header = "X-Padding: " + std::string(40, 'p') + "\r\n";
    const std::string head = statusLine + header + "Content-Length: 60\r\n\r\n";
    const std::string answer = head + std::string(60, 'x');
    // The status line has 55 bytes and the header 53; with the 22 bytes after them the head has
    // 130. A drip that starts at byte 0, 55 or 130 thus begins exactly in the part that is named.
    const struct
    {
        const char* Part;
        size_t SentAtOnce;
    } cases[] = {{"the status line", 0}, {"a header", statusLine.size()}, {"the body", head.size()}};
    for (const auto& drip : cases) {
        SCOPED_TRACE(drip.Part);
        DrippingPeer peer(answer, drip.SentAtOnce);
        const HttpResponse response = Send(
            {.Url = peer.Url(), .Timeout = TimeSpan::FromMinutes(30), .AnswerTimeout = TimeSpan::FromSeconds(1.5)});
        EXPECT_EQ(response.State, HttpState::TimedOut);
        EXPECT_EQ(response.Error, "The answer took too long.");
        // 1.5 s hold some 15 bytes of the drip; the part that drips is 40 bytes long or more.
        EXPECT_LT(peer.Sent.load(), drip.SentAtOnce + 40);
    }
}

// Requests that share a deadline end by it together, however much of their own limits is left; one made after it ends
// at once.
TEST_F(HttpTest, RequestsThatShareADeadlineEndByIt)
{
    server.Reply("/drip", {.Body = std::string(1000, 'x'), .DripEvery = std::chrono::milliseconds(100)});
    const HttpDeadline deadline = HttpDeadlineIn(TimeSpan::FromSeconds(1));
    // Its own limits are 30 minutes each, so only the shared deadline ends this request, after
    // about 10 of the 1000 bytes.
    const HttpResponse first = Send({.Url = server.Url("/drip"),
                                     .Timeout = TimeSpan::FromMinutes(30),
                                     .AnswerTimeout = TimeSpan::FromMinutes(30),
                                     .Deadline = deadline});
    EXPECT_EQ(first.State, HttpState::TimedOut);
    EXPECT_TRUE(HasPassed(deadline));
    EXPECT_LT(first.Body.size(), 500U);

    const HttpResponse late = Send({.Url = server.Url("/drip"), .Deadline = deadline});
    EXPECT_NE(late.State, HttpState::Finished);
    EXPECT_LT(late.Body.size(), 5U);
}

TEST_F(HttpTest, CancellingAbortsAndShutdownDropsTheRest)
{
    server.Reply("/slow", {.Hold = true});
    const CancellationSource source;
    const auto cancelled = Http::SendAsync({.Url = server.Url("/slow"), .Cancellation = source.Token()});
    // Shutdown must drop this request without calling back; any call fails the test.
    Http::Send({.Url = server.Url("/slow")}, [](const HttpResponse&) { ADD_FAILURE(); });
    // Waits until the server has both requests, so that Cancel meets an exchange under way and not
    // one still to be sent.
    PumpUntil([&] { return server.Requests().size() == 2; });
    source.Cancel();
    EXPECT_EQ(Await(cancelled).State, HttpState::Aborted);

    FrameLoop::Shutdown();
    server.Release();
    EXPECT_TRUE(Send({.Url = server.Url("/slow")}).IsSuccess());
}

TEST_F(HttpTest, RefusesOtherProtocolsAndForgedHeaders)
{
    const TemporaryFolder folder;
    File::WriteText(folder / "secret", "secret");
    const std::string file = "file://" + (folder / "secret");
    server.Reply("/lure", RedirectTo(file));
    HttpRequest forged{.Url = server.Url("/forged")};
    // Sent as it stands, the line break would end the udid header and turn the rest into a header
    // of its own.
    forged.Headers.Set("udid", "1\r\nAuthorization: x");

    for (const HttpRequest& request : {HttpRequest{.Url = file}, HttpRequest{.Url = server.Url("/lure")}, forged}) {
        const HttpResponse response = Send(request);
        EXPECT_EQ(response.State, HttpState::Error) << request.Url;
        EXPECT_NE(response.Error, "");
        EXPECT_NE(response.Text(), "secret");
    }
    EXPECT_TRUE(server.Requests("/forged").empty());
}

// An answer counts as its server's only from where its certificate was checked, and the token of a request goes only
// to the server that it was meant for.
TEST_F(HttpTest, ARedirectTakesNoAnswerFromAnUncheckedServerAndNoTokenToAnother)
{
    LoopbackHttpServer secure(LoopbackHttpServer::Security::Tls);
    LoopbackHttpServer other;
    Http::SetExtraAuthorityFile(secure.CertificateFile());
    for (LoopbackHttpServer* target : {&secure, &other, &server}) {
        target->Reply("/landed", {.Body = "landed"});
    }
    secure.Reply("/to-plain", RedirectTo(other.Url("/landed")));
    secure.Reply("/to-itself", RedirectTo("/landed"));
    server.Reply("/to-other", RedirectTo(other.Url("/landed")));
    server.Reply("/to-itself", RedirectTo("/landed"));

    struct Case
    {
        const char* Name;
        std::string Url;
        LoopbackHttpServer* Landing;
        bool IsFollowed;
        bool KeepsToken;
    };
    const std::vector<Case> cases = {
        {"from https to plain http", secure.Url("/to-plain"), &other, false, false},
        {"from https to its own server", secure.Url("/to-itself"), &secure, true, true},
        {"from http to another server", server.Url("/to-other"), &other, true, false},
        {"from http to its own server", server.Url("/to-itself"), &server, true, true},
    };
    for (const Case& each : cases) {
        // A server keeps its requests from case to case, so each case compares with the count
        // before it. For the refused redirect the count must not grow: the plain server may not
        // even be asked.
        const size_t before = each.Landing->Requests("/landed").size();
        HttpRequest request{.Url = each.Url};
        request.Headers.Set("Authorization", "Bearer secret");
        const HttpResponse response = Send(request);
        const std::vector<test::ReceivedRequest> landed = each.Landing->Requests("/landed");
        if (!each.IsFollowed) {
            EXPECT_EQ(response.State, HttpState::Error) << each.Name;
            EXPECT_NE(response.Text(), "landed") << each.Name;
            EXPECT_EQ(landed.size(), before) << each.Name;
            continue;
        }
        EXPECT_EQ(response.Text(), "landed") << each.Name;
        ASSERT_EQ(landed.size(), before + 1) << each.Name;
        EXPECT_EQ(landed.back().Headers.Has("Authorization"), each.KeepsToken) << each.Name;
    }
    // The authority file applies to Http as a whole, not to one request. The next test begins by
    // expecting an unknown certificate to be refused, so this one must no longer be in force.
    Http::SetExtraAuthorityFile("");
}

TEST_F(HttpTest, TrustsOnlyKnownAuthoritiesForTheirOwnHosts)
{
    LoopbackHttpServer secure(LoopbackHttpServer::Security::Tls);
    secure.Reply("*", {.Body = "ok"});
    EXPECT_EQ(Send({.Url = secure.Url("/")}).State, HttpState::Error);

    Http::SetExtraAuthorityFile(secure.CertificateFile());
    EXPECT_EQ(Send({.Url = secure.Url("/")}).Text(), "ok");
    // The same server and certificate under another name: the authority is known by now, so only
    // the check of the host name can refuse it.
    EXPECT_EQ(Send({.Url = Replace(secure.Url("/"), "127.0.0.1", "localhost")}).State, HttpState::Error);
    Http::SetExtraAuthorityFile("");
}

} // namespace
} // namespace engine
