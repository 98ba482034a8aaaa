#pragma once

#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"
#include "engine/tasks/Task.h"

#include <functional>
#include <string>

namespace engine {

/// The HTTP client. It speaks http and https only, follows redirects (from https only to https), and always checks
/// certificates.
/// A request that cannot be made is no exception: it ends in the state Error like any other failure.
class Http
{
public:
    /// For any thread. All callbacks run on the main thread, in a later update; `onEnd` runs once, and last.
    static void Send(HttpRequest request, Action<const HttpResponse&> onEnd);
    /// The same as a task. Main thread.
    static Task<HttpResponse> SendAsync(HttpRequest request);
    /// For worker threads. The callbacks run inside the call; what they throw ends the request and is thrown on.
    static HttpResponse SendBlocking(HttpRequest request);

    /// How many requests given to Send() have not yet reported their end.
    static int PendingCount();

    /// Trusts the authorities in a PEM file besides those of the system. Empty for none.
    static void SetExtraAuthorityFile(std::string path);

    /// What may change each request as it is given to Send() or SendBlocking(), on the caller's thread: a test of one
    /// request's limit shortens that request's alone, and leaves the others that it needs answered their own. None by
    /// default; an empty one removes it.
    using RequestHook = std::function<void(HttpRequest& request)>;
    static void SetRequestHook(RequestHook hook);

    /// Aborts every request that is under way, the blocking ones too.
    static void AbortAll();
    /// For the frame loop: drops all requests without a report, and joins the client's thread.
    static void Shutdown();
};

} // namespace engine
