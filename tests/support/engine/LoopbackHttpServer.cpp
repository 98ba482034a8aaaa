/*
 * Runs an HTTP or HTTPS server on a thread of its own and answers from a table of routes that the
 * test may change at any time. Each request is turned into a record, stored, matched to a handler
 * and answered with the reply that the handler returns, including replies that are deliberately
 * slow or broken. The test's thread and the server's threads meet in one state object behind a
 * mutex. Held replies wait on its condition variable until the release.
 */
#include "support/engine/LoopbackHttpServer.h"

#include "base/bytes/Encoding.h"
#include "base/files/TemporaryFolder.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "support/base/BlockUntil.h"
#include "support/engine/LoopbackCertificate.h"

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace test {
namespace {

using base::OrderedMap;

// Splits at the first equals sign only: "a=1&b&c=x=y" gives a as "1", b as an empty value and c as
// "x=y". When a name comes twice, the last value stays.
OrderedMap<std::string, std::string> DecodeForm(const std::string& text)
{
    OrderedMap<std::string, std::string> fields;
    for (const std::string& pair : base::Split(text, '&', base::SplitOptions::RemoveEmpty)) {
        const size_t equals = pair.find('=');
        fields[base::FormDecode(pair.substr(0, equals))] =
            equals == pair.npos ? "" : base::FormDecode(pair.substr(equals + 1));
    }
    return fields;
}

ReceivedRequest Record(const httplib::Request& request)
{
    ReceivedRequest record{
        .Method = request.method, .Path = request.path, .Target = request.target, .Body = request.body};
    for (const auto& [name, value] : request.headers) {
        record.Headers.Add(name, value);
    }
    // Read from the raw target, which still has the fields in the order sent.
    if (const size_t mark = request.target.find('?'); mark != std::string::npos) {
        record.Query = DecodeForm(request.target.substr(mark + 1));
    }
    // Compares only the beginning, since a charset may follow the type.
    if (record.Headers.Get("Content-Type").starts_with("application/x-www-form-urlencoded")) {
        record.Form = DecodeForm(request.body);
    }
    for (const auto& [name, part] : request.files) {
        record.Form[name] = part.content;
        if (!part.filename.empty()) {
            record.FileNames[name] = part.filename;
        }
    }
    return record;
}

// The ways of sending exclude one another: the first that is set wins, in the order chunked, cut,
// stalled, dripping. Status and headers apply to all of them.
void Write(const ServerReply& reply, httplib::Response& response)
{
    response.status = reply.Status;
    for (const auto& [name, value] : reply.Headers) {
        response.set_header(name, value);
    }
    if (reply.Chunked) {
        response.set_chunked_content_provider("text/plain", [body = reply.Body](size_t, httplib::DataSink& sink) {
            sink.write(body.data(), body.size());
            sink.done();
            return true;
        });
    } else if (reply.CutAfter) {
        const std::string sent = reply.Body.substr(0, *reply.CutAfter);
        // Returning false makes the library drop the connection. A body of 10 bytes cut after 4
        // announces 10, sends 4 and ends.
        response.set_content_provider(reply.Body.size(), "text/plain", [sent](size_t, size_t, httplib::DataSink& sink) {
            sink.write(sent.data(), sent.size());
            return false;
        });
    } else if (reply.StallAfter) {
        // The library keeps calling until the announced length is written, with the offset
        // counting what has gone out. The first call sends the opening piece; later ones send
        // nothing and go on only while the client's connection can still be written to. The pause
        // keeps this from spinning.
        const auto provide = [sent = reply.Body.substr(0, *reply.StallAfter)](size_t offset, size_t,
                                                                              httplib::DataSink& sink) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            return offset > 0 ? sink.is_writable() : sink.write(sent.data(), sent.size());
        };
        response.set_content_provider(reply.Body.size(), "text/plain", provide);
    } else if (reply.DripEvery) {
        const auto drip = [body = reply.Body, every = *reply.DripEvery](size_t offset, size_t,
                                                                        httplib::DataSink& sink) {
            std::this_thread::sleep_for(every);
            // The offset grows by the one byte written, so a body of three bytes takes three
            // calls, with a wait before each.
            return sink.write(body.data() + offset, 1);
        };
        response.set_content_provider(reply.Body.size(), "text/plain", drip);
    } else {
        response.body = reply.Body;
    }
}

} // namespace

struct LoopbackHttpServer::State
{
    base::TemporaryFolder Folder;
    std::unique_ptr<httplib::Server> Server;
    std::string Address;

    // Guards the flag, the routes and the requests below, which the test and the server's threads
    // both use.
    std::mutex Mutex;
    std::condition_variable Changed;
    bool Released = false;
    OrderedMap<std::string, Handler> Routes;
    std::vector<ReceivedRequest> Requests;

    // Declared last so that it is destroyed first: its destructor joins the thread while the
    // server, the mutex and the folder still exist.
    std::jthread Thread;

    ServerReply Answer(const ReceivedRequest& request)
    {
        std::unique_lock lock(Mutex);
        // Recorded before the handler runs, so a test can already see a request whose reply is
        // held.
        Requests.push_back(request);
        // A copy, because the route may be replaced once the lock is gone. The exact path comes
        // first, then "*"; an empty handler means 404.
        const Handler handler = Routes.GetOr(request.Path, Routes.GetOr("*"));
        // The mutex is not recursive: a handler that adds a route or reads the requests would
        // deadlock if the lock were kept.
        lock.unlock();
        const ServerReply reply = handler ? handler(request) : ServerReply{.Status = 404};
        lock.lock();
        Changed.wait(lock, [&] { return Released || !reply.Hold; });
        return reply;
    }
};

LoopbackHttpServer::LoopbackHttpServer(Security security) : m_State(std::make_unique<State>())
{
    State& state = *m_State;
    if (security == Security::Tls) {
        // The files must exist before the server is constructed, as it loads them there.
        WriteLoopbackCertificate(CertificateFile(), state.Folder / "key.pem");
        state.Server =
            std::make_unique<httplib::SSLServer>(CertificateFile().c_str(), (state.Folder / "key.pem").c_str());
    } else {
        state.Server = std::make_unique<httplib::Server>();
    }

    httplib::Server& server = *state.Server;
    const httplib::Server::Handler answer = [&state](const httplib::Request& request, httplib::Response& response) {
        Write(state.Answer(Record(request)), response);
    };
    server.Get(".*", answer)
        .Post(".*", answer)
        .Put(".*", answer)
        .Patch(".*", answer)
        .Delete(".*", answer)
        .Options(".*", answer);
    // An idle connection would hold up the server's end.
    server.set_keep_alive_max_count(1);
    // A client on a busy machine is slow, never absent: the server waits for its request and for it to take the
    // answer as long as a test waits, where the library's own limits of five seconds dropped it.
    server.set_keep_alive_timeout(kHangLimit.count());
    server.set_read_timeout(kHangLimit);
    server.set_write_timeout(kHangLimit);
    server.set_tcp_nodelay(true);
    // The library's own options share the port, and then two tests may be given the same one.
    server.set_socket_options([](int) {});

    // Binding comes before the thread starts, so the port is known for the address.
    const int port = server.bind_to_any_port("127.0.0.1");
    if (port < 0) {
        throw std::runtime_error("no loopback port is free");
    }
    state.Address = base::Format("{0}://127.0.0.1:{1}", security == Security::Tls ? "https" : "http", port);
    state.Thread = std::jthread([&server] { server.listen_after_bind(); });
    // Stopping does nothing to a server that is not running yet.
    while (!server.is_running()) {
        std::this_thread::yield();
    }
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // Must come before the stop: a server thread still waiting on a held reply would never finish,
    // and joining the listening thread would hang.
    Release();
    m_State->Server->stop();
}

std::string LoopbackHttpServer::Url(const std::string& path) const
{
    return m_State->Address + path;
}

std::string LoopbackHttpServer::CertificateFile() const
{
    return m_State->Folder / "certificate.pem";
}

void LoopbackHttpServer::Handle(const std::string& path, Handler handler)
{
    // Takes effect from the next lookup; a request already being answered keeps the handler that
    // it copied.
    const std::scoped_lock lock(m_State->Mutex);
    m_State->Routes[path] = std::move(handler);
}

void LoopbackHttpServer::Reply(const std::string& path, ServerReply reply)
{
    Handle(path, [reply = std::move(reply)](const ReceivedRequest&) { return reply; });
}

void LoopbackHttpServer::Release()
{
    const std::scoped_lock lock(m_State->Mutex);
    // Stays set for good, so later held replies pass without waiting.
    m_State->Released = true;
    m_State->Changed.notify_all();
}

std::vector<ReceivedRequest> LoopbackHttpServer::Requests(const std::string& path) const
{
    const std::scoped_lock lock(m_State->Mutex);
    // The caller gets a copy, which requests that arrive later do not change.
    std::vector<ReceivedRequest> requests = m_State->Requests;
    std::erase_if(requests, [&path](const ReceivedRequest& request) { return !path.empty() && request.Path != path; });
    return requests;
}

ReceivedRequest LoopbackHttpServer::LastRequest() const
{
    const std::vector<ReceivedRequest> requests = Requests();
    if (requests.empty()) {
        throw std::runtime_error("the server has had no request");
    }
    return requests.back();
}

} // namespace test
