/*
 * Downloads a URL into memory with retries. The function in Common wraps the one in WebUtils: it
 * fixes the number of retries, reports failed or slow downloads and turns the result into a
 * callback.
 */
#include "core/web/WebUtils.h"

#include "base/time/Stopwatch.h"
#include "core/frame/SafeExecutor.h"
#include "engine/http/Http.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/HttpResponse.h"
#include "engine/tasks/Wait.h"

namespace QEL {

Task<WebUtils::Result> WebUtils::DownloadFromUrl(std::string url, Input input)
{
    const Stopwatch watch = Stopwatch::StartNew();
    // One request serves all attempts, so OnDownloadProgress is heard again during a retry.
    const HttpRequest request{.Url = std::move(url), .OnDownloadProgress = input.OnUpdate};

    HttpResponse response = co_await Http::SendAsync(request);
    // The first attempt is not counted: a RetryCount of 3 allows four, with a wait before each
    // retry.
    for (int retry = 0; !response.IsSuccess() && retry < input.RetryCount; ++retry) {
        co_await DelayUnscaled(input.WaitInterval);
        response = co_await Http::SendAsync(request);
    }

    Result result{response.IsSuccess(), {}, response.StatusCode, watch.ElapsedMilliseconds()};
    if (result.IsSuccess) {
        result.Data = std::move(response.Body);
    }
    co_return result;
}

Task<> Common::DownloadFromUrl(std::string url, Action<const Bytes&> onComplete, Action<> onError,
                               Action<int64_t, int64_t> onUpdate)
{
    constexpr int64_t kSlowMilliseconds = 5000;

    const WebUtils::Result result = co_await WebUtils::DownloadFromUrl(url, {.RetryCount = 3, .OnUpdate = onUpdate});
    // The elapsed time includes the waits, so a success after two retries, with 3 seconds before
    // each, is reported as slow too.
    if (!result.IsSuccess || result.ElapsedMilliseconds > kSlowMilliseconds) {
        SafeExecutor::SafeInvoke(ReportDownload, url, result);
    }
    if (result.IsSuccess) {
        onComplete(result.Data);
    } else {
        onError();
    }
}

} // namespace QEL
