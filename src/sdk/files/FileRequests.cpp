#include "sdk/files/FileRequests.h"

#include "engine/http/Http.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/request/Http2.h"

namespace ZUB::FileRequests {

HttpRequest Create(std::string url, HttpMethod method)
{
    return {.Url = std::move(url),
            .Method = method,
            .ConnectTimeout = Http2::ConnectLimit,
            .StallTimeout = Http2::SilenceLimit};
}

void Send(HttpRequest request, Action<const HttpResponse&> onEnd)
{
    const CancellationToken running = V3SDKManager::Instance().Running();
    Http::Send(std::move(request), [running, onEnd = std::move(onEnd)](const HttpResponse& response) {
        if (!running.IsCancelled()) {
            onEnd(response);
        }
    });
}

std::optional<std::string> LineBreakIn(std::initializer_list<std::string_view> texts)
{
    for (const std::string_view text : texts) {
        if (text.find_first_of("\r\n") != std::string_view::npos) {
            return "The file name, type or folder holds a line break.";
        }
    }
    return std::nullopt;
}

} // namespace ZUB::FileRequests
