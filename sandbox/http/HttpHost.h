#pragma once

#include "base/text/EnumNames.h"
#include "sandbox/http/HttpMessages.h"
#include "sandbox/time/MachineLimits.h"

#include <chrono>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace sandbox {

enum class HttpFault
{
    None,
    Refuse,  ///< Answers 503 without running the handler.
    Stall,   ///< Holds the request until the fault is lifted, then answers as usual.
    Garbage, ///< Answers 200 with a body of the right length whose bytes are all wrong.
    Cut,     ///< Closes the connection halfway through the body.
    /// Answers 200 with the first half of the body as if it were all of it: a JSON text that stops short.
    Truncated,
    /// States a body of a terabyte, sends the real one, and closes the connection.
    HugeLength,
    /// Answers as usual, but sends the body a byte a second, until the client leaves; each pause counts as a stall.
    Drip,
    /// Answers 200 with a web page, as a network's sign-in page does in place of the service.
    WrongKind,
    /// Answers 200 with JSON of another shape than any service's answer: an array.
    WrongShape,
    /// Answers 204, without a body.
    NoContent,
    /// Answers 302 to the same address, again and again.
    RedirectLoop,
    /// Answers 500 with a body, a page of the server's own.
    ServerError,
};
ENUM_NAMES(HttpFault, None, Refuse, Stall, Garbage, Cut, Truncated, HugeLength, Drip, WrongKind, WrongShape, NoContent,
           RedirectLoop, ServerError)

/// The faults that answer in place of the service, with what none of its answers is.
inline constexpr HttpFault kUnexpectedAnswers[] = {HttpFault::WrongKind, HttpFault::WrongShape, HttpFault::NoContent,
                                                   HttpFault::RedirectLoop, HttpFault::ServerError};

/// The one HTTP server on which all services have their routes. Any thread may call it.
///
/// It listens from its construction and answers from `Open`, which its owner calls once every route is in place: a
/// request that comes in between waits for it. A request that no route takes is answered 404, with "error_code" and
/// "error_msg" in its body as the services' refusals have them.
///
/// A pattern is a whole path, or its beginning followed by "*". Of those that match, the longest counts.
class HttpHost
{
public:
    /// Handlers run on the server's threads, one at a time. One that throws is logged, and the answer is 500.
    using Handler = std::function<Response(const Request&)>;

    static constexpr int kAlways = std::numeric_limits<int>::max();
    /// How long a connection may keep the host waiting before it is dropped, so that a client that hangs gives its
    /// worker back: for the request's first byte, within the request, and for the client to take the answer.
    /// `MachineLimit` lifts it.
    static constexpr std::chrono::milliseconds kSilenceLimit{5000};
    /// Each open connection and each stalled request keeps a worker; those beyond wait for one.
    static constexpr size_t kMostWorkers = 256;

    /// Takes the port if it is given and free, else one that the system picks. Throws where it cannot listen.
    explicit HttpHost(int port = 0, std::chrono::milliseconds silenceLimit = MachineLimit(kSilenceLimit));
    ~HttpHost();

    int Port() const;
    /// "http://127.0.0.1:<port><path>".
    std::string Url(const std::string& path = "") const;

    /// Answers from now on, the requests that have waited first.
    void Open();

    /// Replaces the handler of the same method and pattern.
    void Route(const std::string& method, const std::string& pattern, Handler handler);
    void Get(const std::string& pattern, Handler handler) { Route("GET", pattern, std::move(handler)); }
    void Post(const std::string& pattern, Handler handler) { Route("POST", pattern, std::move(handler)); }

    /// Runs `action` while no handler does, so that a test can read or change what the handlers use.
    void Run(const std::function<void()>& action);

    /// Spoils the next `times` requests that match. `HttpFault::None` lifts the pattern's fault.
    void SetFault(const std::string& pattern, HttpFault fault, int times = kAlways);
    void ClearFaults();
    /// How many requests a stall is holding.
    int StalledCount() const;
    /// How many requests wait for `Open`: those that came while the host started.
    int WaitingCount() const;

    /// Returns once no connection is open or waits to be taken and no handler runs, but for the requests that a stall
    /// holds: what a client sent before it went has had its answer, or has failed at its end.
    void WaitUntilQuiet();

    /// The last requests that match, oldest first, whether they were answered or not.
    std::vector<Request> Journal(const std::string& pattern = "*") const;
    void ClearJournal();

    /// Releases what is stalled, refuses what waits for `Open` and what comes from now on (503), lets every answer
    /// under way go out whole, and returns once no handler runs any more. Every connection that the port took before
    /// it closes gets an answer; one tried meanwhile finds the port closed.
    void Stop();

private:
    struct State;

    std::unique_ptr<State> m_State;
};

} // namespace sandbox
