#include "sandbox/http/HttpHost.h"

#include "base/bytes/Encoding.h"
#include "base/files/Descriptor.h"
#include "base/json/Json.h"
#include "base/log/Log.h"
#include "base/text/Format.h"
#include "base/text/Strings.h"

#include <httplib.h>

#include <linux/filter.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <system_error>
#include <thread>

namespace sandbox {
namespace {

constexpr size_t kJournalLength = 2000;

bool Matches(std::string_view pattern, std::string_view path)
{
    return pattern.ends_with('*') ? path.starts_with(pattern.substr(0, pattern.size() - 1)) : path == pattern;
}

/// The value of the best pattern for the path, or null.
template <class Value>
Value* FindByPath(std::map<std::string, Value>& byPattern, const std::string& path)
{
    if (const auto exact = byPattern.find(path); exact != byPattern.end()) {
        return &exact->second;
    }
    Value* best = nullptr;
    size_t bestLength = 0;
    for (auto& [pattern, value] : byPattern) {
        if (Matches(pattern, path) && pattern.size() > bestLength) {
            best = &value;
            bestLength = pattern.size();
        }
    }
    return best;
}

TextMap DecodeFields(const std::string& text)
{
    TextMap fields;
    for (const std::string& field : Split(text, '&', SplitOptions::RemoveEmpty)) {
        const size_t nameLength = std::min(field.find('='), field.size());
        fields[FormDecode(field.substr(0, nameLength))] =
            FormDecode(field.substr(std::min(nameLength + 1, field.size())));
    }
    return fields;
}

/// Reads the body itself, because the library refuses forms of more than a few kilobytes.
Request ReadRequest(const httplib::Request& source, const httplib::ContentReader* readBody)
{
    Request request{.Method = source.method, .Path = source.path, .Body = source.body};
    for (const auto& [name, value] : source.headers) {
        request.Headers[ToLower(name)] = value;
    }
    if (const size_t query = source.target.find('?'); query != std::string::npos) {
        request.Query = DecodeFields(source.target.substr(query + 1));
    }

    std::string* sink = &request.Body;
    const auto append = [&sink](const char* data, size_t length) {
        sink->append(data, length);
        return true;
    };
    const auto beginPart = [&](const httplib::MultipartFormData& part) {
        if (!part.filename.empty()) {
            request.FileNames[part.name] = part.filename;
        }
        if (!part.content_type.empty()) {
            request.FileTypes[part.name] = part.content_type;
        }
        sink = &request.Form[part.name];
        return true;
    };
    if (readBody && source.is_multipart_form_data()) {
        (*readBody)(beginPart, append);
    } else if (readBody && (source.has_header("Content-Length") || source.has_header("Transfer-Encoding"))) {
        (*readBody)(append);
    }
    if (request.Header("Content-Type").starts_with("application/x-www-form-urlencoded")) {
        request.Form = DecodeFields(request.Body);
    }
    return request;
}

constexpr std::chrono::seconds kDripPause{1};

/// The answer of a fault that answers in place of the service; none for the others.
std::optional<Response> AnswerInPlace(HttpFault fault, const Request& request)
{
    switch (fault) {
    case HttpFault::WrongKind:
        return Response{.Body = "<html><body>Sign in to use this network</body></html>", .ContentType = "text/html"};
    case HttpFault::WrongShape:
        return Response{.Body = R"(["not", "the", "answer"])", .ContentType = "application/json"};
    case HttpFault::NoContent:
        return Response{.Status = 204};
    case HttpFault::RedirectLoop:
        return Response{.Status = 302, .Headers = {{"Location", request.Path}}};
    case HttpFault::ServerError:
        return Response{
            .Status = 500, .Body = "<html><body>Internal Server Error</body></html>", .ContentType = "text/html"};
    default:
        return std::nullopt;
    }
}

/// `pause` waits between two bytes of a drip, and tells whether to go on. `answering` is held until the library lets
/// the answer go, once it has been written or given up.
void WriteResponse(Response response, HttpFault fault, httplib::Response& target, const std::function<bool()>& pause,
                   const std::shared_ptr<void>& answering)
{
    target.status = response.Status;
    for (const auto& [name, value] : response.Headers) {
        target.set_header(name, value);
    }
    if (fault == HttpFault::Garbage) {
        target.status = 200;
        response.Body.resize(std::max<size_t>(response.Body.size(), 1));
        for (char& byte : response.Body) {
            byte = static_cast<char>(~byte);
        }
    }

    if (fault == HttpFault::Truncated) {
        target.status = 200;
        response.Body.resize(response.Body.size() / 2);
    }

    // A body that comes from a provider is never compressed, so its stated length is that of the file.
    constexpr size_t kHugeLength = size_t{1} << 40;
    const size_t length = fault == HttpFault::HugeLength ? kHugeLength : response.Body.size();
    if (fault == HttpFault::Drip && length > 0) {
        target.set_content_provider(
            length, response.ContentType,
            [body = std::move(response.Body), pause, answering](size_t offset, size_t, httplib::DataSink& sink) {
                return pause() && sink.write(body.data() + offset, 1);
            });
    } else if (length > 0) {
        const size_t sent = fault == HttpFault::Cut ? length / 2 : response.Body.size();
        target.set_content_provider(
            length, response.ContentType,
            [body = std::move(response.Body), sent, length, answering](size_t, size_t, httplib::DataSink& sink) {
                return sink.write(body.data(), sent) && sent == length;
            });
    }
}

/// Runs each connection on a worker of its own, so that connections which send nothing hold up nobody else. A worker
/// waits for the next connection once it is done, and more are made while none waits, up to a limit.
class WorkerPool final : public httplib::TaskQueue
{
public:
    void enqueue(std::function<void()> job) override
    {
        const std::scoped_lock lock(m_Mutex);
        m_Jobs.push_back(std::move(job));
        if (m_Idle < m_Jobs.size() && m_Workers.size() < HttpHost::kMostWorkers) {
            m_Workers.emplace_back([this] { Work(); });
        } else {
            m_Changed.notify_one();
        }
    }

    void shutdown() override
    {
        {
            const std::scoped_lock lock(m_Mutex);
            m_IsStopping = true;
        }
        m_Changed.notify_all();
        m_Workers.clear();
    }

    /// Returns once every worker waits for work, but those that `parked` counts, which wait for something else.
    void WaitUntilIdle(const std::function<size_t()>& parked)
    {
        std::unique_lock lock(m_Mutex);
        // A worker that parks tells nobody here, so the count is looked at again now and then.
        while (!m_Idled.wait_for(lock, std::chrono::milliseconds(5),
                                 [&] { return m_Jobs.empty() && m_Idle + parked() >= m_Workers.size(); })) {
        }
    }

private:
    void Work()
    {
        std::unique_lock lock(m_Mutex);
        while (true) {
            ++m_Idle;
            m_Idled.notify_all();
            m_Changed.wait(lock, [this] { return m_IsStopping || !m_Jobs.empty(); });
            --m_Idle;
            if (m_Jobs.empty()) {
                return;
            }
            const std::function<void()> job = std::move(m_Jobs.front());
            m_Jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Changed;
    std::condition_variable m_Idled;
    std::deque<std::function<void()>> m_Jobs;
    size_t m_Idle = 0;
    bool m_IsStopping = false;
    std::vector<std::jthread> m_Workers;
};

/// What the library owns of the pool and deletes once it stops listening: the pool itself is the host's, so that a stop
/// can wait for it while the library still listens.
class PoolFront final : public httplib::TaskQueue
{
public:
    explicit PoolFront(WorkerPool& pool) : m_Pool(pool) {}

    void enqueue(std::function<void()> job) override { m_Pool.enqueue(std::move(job)); }
    void shutdown() override { m_Pool.shutdown(); }

private:
    WorkerPool& m_Pool;
};

/// Whether a connection that the system has taken waits for the library to accept it.
bool HasConnectionsToAccept(int listening)
{
    pollfd watched{.fd = listening, .events = POLLIN};
    return poll(&watched, 1, 0) > 0;
}

/// Has the port drop the first packet of every new connection from now on but one from the port `allowed`, as if
/// nothing came, so that no connection is begun that the closing port would reset: a client whose first packet is
/// dropped tries again and finds the port closed. A connection begun before goes on, its handshake too.
bool TakeNoMoreConnectionsBut(int listening, uint16_t allowed)
{
    // A socket filter of a TCP socket sees each segment from its TCP header on: the source port first, the flags in
    // the fourteenth byte.
    constexpr uint32_t kSyn = 0x02;
    constexpr uint32_t kAck = 0x10;
    std::array<sock_filter, 7> program{{
        {.code = BPF_LD | BPF_H | BPF_ABS, .jt = 0, .jf = 0, .k = 0},
        {.code = BPF_JMP | BPF_JEQ | BPF_K, .jt = 3, .jf = 0, .k = allowed},
        {.code = BPF_LD | BPF_B | BPF_ABS, .jt = 0, .jf = 0, .k = 13},
        {.code = BPF_ALU | BPF_AND | BPF_K, .jt = 0, .jf = 0, .k = kSyn | kAck},
        {.code = BPF_JMP | BPF_JEQ | BPF_K, .jt = 1, .jf = 0, .k = kSyn},
        {.code = BPF_RET | BPF_K, .jt = 0, .jf = 0, .k = 0xffffffff},
        {.code = BPF_RET | BPF_K, .jt = 0, .jf = 0, .k = 0},
    }};
    const sock_fprog filter{.len = program.size(), .filter = program.data()};
    if (setsockopt(listening, SOL_SOCKET, SO_ATTACH_FILTER, &filter, sizeof filter) != 0) {
        LogWarning(Concat("[Sandbox] the HTTP host could not close its port to new connections before its stop: ",
                          std::generic_category().message(errno)));
        return false;
    }
    return true;
}

sockaddr_in Loopback(int port)
{
    return {
        .sin_family = AF_INET, .sin_port = htons(static_cast<uint16_t>(port)), .sin_addr = {htonl(INADDR_LOOPBACK)}};
}

/// Has the server answer one request that its handlers never see, and returns once its worker is done.
///
/// The library keeps tables in function-local statics, which the first request that needs them makes, such as the
/// set of methods that every request line is checked against. A request on another worker that reads them while the
/// first is still under way finds them made behind a check that ThreadSanitizer cannot see, inside the uninstrumented
/// library, and reports a race that is none. Made here, before the workers run side by side, they reach every later
/// worker through the pool's lock. The requests of clients that came as early, which wait for the host to open
/// (`parked`), are not waited for.
void MakeTablesOfTheLibrary(int port, WorkerPool& pool, const std::function<size_t()>& parked)
{
    const Descriptor socket(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
    const sockaddr_in address = Loopback(port);
    if (connect(socket.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        throw std::system_error(errno, std::generic_category(), "the sandbox cannot reach its own HTTP port");
    }
    const std::string_view request = "OPTIONS * HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    send(socket.Get(), request.data(), request.size(), MSG_NOSIGNAL);
    std::array<char, 512> answer{};
    while (recv(socket.Get(), answer.data(), answer.size(), 0) > 0) {
    }
    pool.WaitUntilIdle(parked);
}

} // namespace

struct HttpHost::State
{
    struct Fault
    {
        HttpFault Kind = HttpFault::None;
        int Left = 0;
        int Serial = 0;
    };

    /// Its workers are joined by the library as it stops listening, or by the stop of a start that failed.
    WorkerPool Pool;
    httplib::Server Server;
    int Port = 0;
    int Listening = -1;
    std::atomic<bool> HasMadePool = false;
    /// Set once the library no longer listens, whether it was stopped or could not listen at all.
    std::atomic<bool> HasStoppedListening = false;

    std::recursive_mutex HandlerMutex;
    std::map<std::string, std::map<std::string, Handler>> Routes; // by method, then pattern

    std::mutex Mutex;
    std::condition_variable FaultsChanged;
    std::map<std::string, Fault> Faults;
    int LastFaultSerial = 0;
    int Stalled = 0;
    /// The requests that wait for the host to open.
    size_t Parked = 0;
    /// The requests admitted before the host began to stop whose answers are not yet written: the library leaves
    /// unsent the body of an answer that it has not begun once it stops, so a stop waits for these.
    size_t Answering = 0;
    bool IsOpen = false;
    bool IsStopping = false;
    /// The path of the host's own last connection at a stop, which no client can guess, and whether it has come.
    std::string LastPath = Format("/.last/{0}", std::random_device()());
    bool HasLastCome = false;
    std::deque<Request> Journal;

    std::jthread Thread;

    void Serve(const Request& request, httplib::Response& target)
    {
        if (request.Path == LastPath) {
            {
                const std::scoped_lock lock(Mutex);
                HasLastCome = true;
            }
            FaultsChanged.notify_all();
            target.status = 503;
            return;
        }
        bool admitted = false;
        const HttpFault fault = Admit(request, admitted);
        std::shared_ptr<void> answering;
        if (admitted) {
            answering = std::shared_ptr<void>(nullptr, [this](void*) { Answered(); });
        }
        std::optional<Response> response = AnswerInPlace(fault, request);
        if (!response) {
            response = fault == HttpFault::Refuse ? Response{.Status = 503} : Answer(request);
        }
        WriteResponse(std::move(*response), fault, target, [this] { return PauseBeforeADrip(); }, answering);
    }

    void Answered()
    {
        {
            const std::scoped_lock lock(Mutex);
            --Answering;
        }
        FaultsChanged.notify_all();
    }

    /// Closes the port to every connection but a last one of the host's own, and returns once that one has reached
    /// its handler: the system hands the library its connections in the order that they came, so every connection
    /// taken before has been handed to the pool by then. False where it could not.
    bool CloseThePortBehindALastConnection()
    {
        const Descriptor last(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
        sockaddr_in own = Loopback(0);
        socklen_t length = sizeof own;
        if (last.Get() < 0 || bind(last.Get(), reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0 ||
            getsockname(last.Get(), reinterpret_cast<sockaddr*>(&own), &length) != 0 ||
            !TakeNoMoreConnectionsBut(Listening, ntohs(own.sin_port))) {
            return false;
        }
        const sockaddr_in address = Loopback(Port);
        if (connect(last.Get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
            TakeNoMoreConnectionsBut(Listening, 0);
            return false;
        }
        const std::string request = "GET " + LastPath + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
        send(last.Get(), request.data(), request.size(), MSG_NOSIGNAL);
        std::unique_lock lock(Mutex);
        // A library that stops listening tells nobody here, so that is looked at again now and then.
        while (!FaultsChanged.wait_for(lock, std::chrono::milliseconds(5),
                                       [this] { return HasLastCome || HasStoppedListening; })) {
        }
        TakeNoMoreConnectionsBut(Listening, 0);
        return HasLastCome;
    }

    bool PauseBeforeADrip()
    {
        std::unique_lock lock(Mutex);
        ++Stalled;
        FaultsChanged.wait_for(lock, kDripPause, [this] { return IsStopping; });
        --Stalled;
        return !IsStopping;
    }

    /// Waits until the host is open, notes the request, sits a stall out, and gives the fault to apply. `admitted`
    /// tells whether it counts among those that a stop waits for.
    HttpFault Admit(const Request& request, bool& admitted)
    {
        std::unique_lock lock(Mutex);
        ++Parked;
        FaultsChanged.wait(lock, [this] { return IsOpen || IsStopping; });
        --Parked;
        if (IsStopping) {
            // A host that stops before it opened has no handlers to serve it with, nor may its open ones still run.
            return HttpFault::Refuse;
        }
        ++Answering;
        admitted = true;
        Journal.push_back(request);
        if (Journal.size() > kJournalLength) {
            Journal.pop_front();
        }

        Fault* const found = FindByPath(Faults, request.Path);
        if (!found || found->Left <= 0) {
            return HttpFault::None;
        }
        --found->Left;
        const Fault fault = *found;
        if (fault.Kind == HttpFault::Stall) {
            ++Stalled;
            FaultsChanged.wait(lock, [&] { return IsStopping || !IsInForce(fault); });
            --Stalled;
        }
        return IsStopping ? HttpFault::Refuse : fault.Kind;
    }

    bool IsInForce(const Fault& fault) const
    {
        return std::ranges::any_of(Faults, [&](const auto& entry) { return entry.second.Serial == fault.Serial; });
    }

    Response Answer(const Request& request)
    {
        const std::scoped_lock lock(HandlerMutex);
        const Handler* const handler = FindByPath(Routes[request.Method], request.Path);
        if (!handler) {
            return Response::Of(Json::Object({{"error_code", 404},
                                              {"error_msg", "no route takes " + request.Method + " " + request.Path}}),
                                404);
        }
        Response response{.Status = 500};
        Guarded([&, running = *handler] { response = running(request); });
        return response;
    }
};

HttpHost::HttpHost(int port, std::chrono::milliseconds silenceLimit) : m_State(std::make_unique<State>())
{
    State& state = *m_State;
    const httplib::Server::Handler withoutBody = [&state](const httplib::Request& source, httplib::Response& target) {
        state.Serve(ReadRequest(source, nullptr), target);
    };
    const httplib::Server::HandlerWithContentReader withBody =
        [&state](const httplib::Request& source, httplib::Response& target, const httplib::ContentReader& readBody) {
            state.Serve(ReadRequest(source, &readBody), target);
        };

    httplib::Server& server = state.Server;
    server.Get(".*", withoutBody).Post(".*", withBody).Put(".*", withBody).Patch(".*", withBody).Delete(".*", withBody);
    server.new_task_queue = [&state] {
        state.HasMadePool = true;
        return new PoolFront(state.Pool);
    };
    // An idle connection would hold up Stop.
    server.set_keep_alive_max_count(1);
    // A connection that sends nothing, stops halfway or takes no answer gives up its worker. The library's wait for
    // the first request counts in whole seconds; it is the same limit, rounded up.
    server.set_keep_alive_timeout(std::chrono::ceil<std::chrono::seconds>(silenceLimit).count());
    server.set_read_timeout(silenceLimit);
    server.set_write_timeout(silenceLimit);
    server.set_tcp_nodelay(true);
    // By default the port is opened for sharing, and two sandboxes might be given the same. Reusing the address only
    // lets a restarted sandbox take its port again while the connections of the last run linger.
    server.set_socket_options([&state](int socket) {
        const int on = 1;
        setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        state.Listening = socket;
    });

    if (port > 0 && server.bind_to_port("127.0.0.1", port)) {
        state.Port = port;
    } else {
        state.Port = server.bind_to_any_port("127.0.0.1");
    }
    if (state.Port < 0) {
        throw std::runtime_error("the sandbox found no free port for HTTP");
    }
    // The library's queue of connections not yet accepted is short enough that a burst of them overflows it, and the
    // connections that overflow it wait a second or more before they try again.
    listen(state.Listening, SOMAXCONN);
    state.Thread = std::jthread([&state] {
        state.Server.listen_after_bind();
        state.HasStoppedListening = true;
    });
    // A stop that came sooner would be lost. A library that could not listen has ended its thread already.
    while (!(server.is_running() && state.HasMadePool) && !state.HasStoppedListening) {
        std::this_thread::yield();
    }
    try {
        if (state.HasStoppedListening) {
            throw std::runtime_error("the sandbox could not listen on its HTTP port");
        }
        MakeTablesOfTheLibrary(state.Port, state.Pool, [&state] {
            const std::scoped_lock lock(state.Mutex);
            return state.Parked;
        });
    } catch (...) {
        // The listening thread would otherwise be joined as the state goes, and it listens until it is stopped.
        Stop();
        throw;
    }
}

HttpHost::~HttpHost()
{
    Stop();
}

int HttpHost::Port() const
{
    return m_State->Port;
}

std::string HttpHost::Url(const std::string& path) const
{
    return Format("http://127.0.0.1:{0}{1}", Port(), path);
}

void HttpHost::Open()
{
    {
        const std::scoped_lock lock(m_State->Mutex);
        m_State->IsOpen = true;
    }
    m_State->FaultsChanged.notify_all();
}

void HttpHost::Route(const std::string& method, const std::string& pattern, Handler handler)
{
    Run([&] { m_State->Routes[method][pattern] = std::move(handler); });
}

void HttpHost::Run(const std::function<void()>& action)
{
    const std::scoped_lock lock(m_State->HandlerMutex);
    action();
}

void HttpHost::SetFault(const std::string& pattern, HttpFault fault, int times)
{
    const std::scoped_lock lock(m_State->Mutex);
    if (fault == HttpFault::None) {
        m_State->Faults.erase(pattern);
    } else {
        m_State->Faults[pattern] = {fault, times, ++m_State->LastFaultSerial};
    }
    m_State->FaultsChanged.notify_all();
}

void HttpHost::ClearFaults()
{
    const std::scoped_lock lock(m_State->Mutex);
    m_State->Faults.clear();
    m_State->FaultsChanged.notify_all();
}

int HttpHost::StalledCount() const
{
    const std::scoped_lock lock(m_State->Mutex);
    return m_State->Stalled;
}

void HttpHost::WaitUntilQuiet()
{
    State& state = *m_State;
    const auto parked = [&state] {
        const std::scoped_lock lock(state.Mutex);
        return state.Parked;
    };
    // A connection is in the system's queue of the port until the library takes it, and between the two for an
    // instant: quiet is two looks, a little apart, that find no connection anywhere.
    for (int quietLooks = 0; quietLooks < 2;) {
        state.Pool.WaitUntilIdle(parked);
        if (HasConnectionsToAccept(state.Listening)) {
            quietLooks = 0;
        } else {
            ++quietLooks;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

int HttpHost::WaitingCount() const
{
    const std::scoped_lock lock(m_State->Mutex);
    return static_cast<int>(m_State->Parked);
}

std::vector<Request> HttpHost::Journal(const std::string& pattern) const
{
    const std::scoped_lock lock(m_State->Mutex);
    std::vector<Request> requests;
    std::ranges::copy_if(m_State->Journal, std::back_inserter(requests),
                         [&](const Request& request) { return Matches(pattern, request.Path); });
    return requests;
}

void HttpHost::ClearJournal()
{
    const std::scoped_lock lock(m_State->Mutex);
    m_State->Journal.clear();
}

void HttpHost::Stop()
{
    State& state = *m_State;
    if (!state.Thread.joinable()) {
        return;
    }
    {
        std::unique_lock lock(state.Mutex);
        state.IsStopping = true;
        state.FaultsChanged.notify_all();
        // What was admitted goes out whole; what comes from now on is refused. A client that takes no answer gives
        // its worker back after the write limit.
        state.FaultsChanged.wait(lock, [&state] { return state.Answering == 0; });
    }
    // Closing the port resets the connections that the system has taken and the library has not yet accepted, and the
    // library drops without an answer those that it accepted but whose workers start once it has closed. So no
    // connection is taken from here on, and each of those is refused before the port closes. A connection that sends
    // nothing gives its worker back after the silence limit.
    if (!state.HasStoppedListening) {
        if (!state.CloseThePortBehindALastConnection()) {
            TakeNoMoreConnectionsBut(state.Listening, 0);
        }
        // A handshake begun before the port closed may end after the last connection's.
        while (HasConnectionsToAccept(state.Listening) && !state.HasStoppedListening) {
            std::this_thread::yield();
        }
        state.Pool.WaitUntilIdle([] { return size_t{0}; });
    }
    state.Server.stop();
    state.Thread.join();
    // A library that could not listen never shut its workers down.
    state.Pool.shutdown();
}

} // namespace sandbox
