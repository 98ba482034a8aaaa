/*
 * Sends HTTP requests either through a background worker or on the caller's own thread. Both ways
 * build their transfer in NewTransfer, which runs the hook and then binds the request to the
 * current settings and abort token. Send also rewraps the callbacks so that they are posted to the
 * main thread, and starts the worker with the first request. The shared client state is guarded by
 * one mutex, except for the atomic count of pending requests.
 */
#include "engine/http/Http.h"

#include "base/object/Immortal.h"
#include "engine/http/HttpTransfer.h"
#include "engine/http/HttpWorker.h"
#include "engine/tasks/CompletionSource.h"
#include "engine/tasks/MainThread.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace engine {
namespace {

struct Client
{
    std::mutex Mutex;
    TransferSettings Settings;
    std::stop_source Abort;
    std::unique_ptr<HttpWorker> Worker;
    std::atomic<int> Pending = 0;
    /// Shared with a request that is being given while the hook changes.
    std::shared_ptr<const Http::RequestHook> Hook;
};

std::atomic<int64_t>& DefaultTimeoutTicks()
{
    static std::atomic<int64_t> ticks = TimeSpan::FromSeconds(60).Ticks();
    return ticks;
}

std::shared_ptr<HttpTransfer> NewTransfer(HttpRequest request)
{
    Client& client = Immortal<Client>();
    std::shared_ptr<const Http::RequestHook> hook;
    {
        // Only the pointer is copied under the lock. The hook runs without it, so one that calls
        // SetRequestHook does not deadlock.
        const std::scoped_lock lock(client.Mutex);
        hook = client.Hook;
    }
    if (hook) {
        (*hook)(request);
    }
    const std::scoped_lock lock(client.Mutex);
    // Each transfer keeps the token current at its making, so a later AbortAll reaches it but not
    // its successors.
    client.Settings.Abort = client.Abort.get_token();
    return std::make_shared<HttpTransfer>(std::move(request), client.Settings);
}

/// Makes a callback run on the main thread, with its arguments kept as `Kept` until then.
template <class... Kept, class... Args>
void RelayToMainThread(Action<Args...>& callback)
{
    // An empty callback stays empty: HttpTransfer collects the body itself when OnData is unset.
    if (callback) {
        // Arguments are converted while the call still runs, since a span's bytes may be gone when
        // the main thread gets to them.
        callback = [target = callback](Args... args) {
            MainThread::Post([target, ... kept = Kept(args)] { target(kept...); });
        };
    }
}

/// A span's bytes, kept beyond the call that showed them.
struct KeptBytes : Bytes
{
    explicit KeptBytes(ByteSpan bytes) : Bytes(bytes.begin(), bytes.end()) {}
};

} // namespace

void Http::Send(HttpRequest request, Action<const HttpResponse&> onEnd)
{
    RelayToMainThread<int64_t, int64_t>(request.OnUploadProgress);
    RelayToMainThread<int64_t, int64_t>(request.OnDownloadProgress);
    RelayToMainThread<HttpResponse>(request.OnBodyStart);
    RelayToMainThread<KeptBytes>(request.OnData);
    std::shared_ptr<HttpTransfer> transfer = NewTransfer(std::move(request));
    // The report shares ownership of the transfer, which keeps the response alive until the main
    // thread takes it.
    Action<> report = [transfer, onEnd = std::move(onEnd)] {
        // Lowered first, so that onEnd no longer counts its own request and a throwing
        // TakeResponse cannot leave it counted.
        --Immortal<Client>().Pending;
        onEnd(transfer->TakeResponse());
    };

    Client& client = Immortal<Client>();
    const std::scoped_lock lock(client.Mutex);
    // Counted before the worker gets the job, so the report cannot lower the count first.
    ++client.Pending;
    if (!client.Worker) {
        client.Worker = std::make_unique<HttpWorker>();
    }
    client.Worker->Add(std::move(transfer), std::move(report));
}

Task<HttpResponse> Http::SendAsync(HttpRequest request)
{
    const CompletionSource<HttpResponse> ended;
    Send(std::move(request), [ended](const HttpResponse& response) { ended.TrySetResult(response); });
    return ended.GetTask();
}

HttpResponse Http::SendBlocking(HttpRequest request)
{
    const std::shared_ptr<HttpTransfer> transfer = NewTransfer(std::move(request));
    // Without a handle the request has already ended, and TakeResponse tells why.
    if (CURL* handle = transfer->Begin()) {
        transfer->End(curl_easy_perform(handle));
    }
    return transfer->TakeResponse();
}

HttpDeadline HttpDeadlineIn(TimeSpan span)
{
    return std::chrono::steady_clock::now() + span.ToDuration();
}

bool HasPassed(HttpDeadline deadline)
{
    return std::chrono::steady_clock::now() >= deadline;
}

TimeSpan HttpRequest::DefaultTimeout()
{
    return TimeSpan::FromTicks(DefaultTimeoutTicks().load());
}

void HttpRequest::SetDefaultTimeout(TimeSpan timeout)
{
    DefaultTimeoutTicks() = timeout.Ticks();
}

int Http::PendingCount()
{
    return Immortal<Client>().Pending;
}

void Http::SetExtraAuthorityFile(std::string path)
{
    Client& client = Immortal<Client>();
    const std::scoped_lock lock(client.Mutex);
    client.Settings.ExtraAuthorityFile = std::move(path);
}

void Http::SetRequestHook(RequestHook hook)
{
    Client& client = Immortal<Client>();
    const std::scoped_lock lock(client.Mutex);
    client.Hook = hook ? std::make_shared<const RequestHook>(std::move(hook)) : nullptr;
}

void Http::AbortAll()
{
    Client& client = Immortal<Client>();
    const std::scoped_lock lock(client.Mutex);
    // The swap leaves a fresh source behind; otherwise every later request would start out
    // aborted.
    std::exchange(client.Abort, {}).request_stop();
}

void Http::Shutdown()
{
    Client& client = Immortal<Client>();
    // Declared before the lock, so that the dropped callbacks are freed without it.
    std::unique_ptr<HttpWorker> worker;
    const std::scoped_lock lock(client.Mutex);
    // This leaves Worker empty, so a later Send starts a new one.
    worker = std::move(client.Worker);
    client.Pending = 0;
}

} // namespace engine
