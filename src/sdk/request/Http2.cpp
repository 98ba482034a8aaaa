#include "sdk/request/Http2.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "engine/http/Http.h"
#include "sdk/device/Foundation.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/request/HttpResponseParser.h"
#include "sdk/util/CommonUtil.h"

namespace ZUB {
namespace {

constexpr const char* kSuccess = "Request success";

/// Drops an answer that arrives after the SDK has been shut down.
void SendWhileRunning(HttpRequest request, Action<const HttpResponse&> onEnd)
{
    const CancellationToken running = V3SDKManager::Instance().Running();
    Http::Send(std::move(request), [running, onEnd = std::move(onEnd)](const HttpResponse& response) {
        if (!running.IsCancelled()) {
            onEnd(response);
        }
    });
}

template <class Content>
void Report(const Action<bool, const std::string&, const Content&>& callBack, bool success, const std::string& message,
            const Content& content)
{
    try {
        callBack(success, message, content);
    } catch (...) {
        callBack(false, "HTTPRequest callback has exception:" + CommonUtil::CurrentExceptionMessage(), {});
    }
}

void ReportText(const HttpResponse& response, const Http2::RequestCallBack& callBack)
{
    if (response.State != HttpState::Finished) {
        Report(callBack, false, HttpResponseParser::DescribeUnfinished(response), {});
    } else if (response.IsSuccess()) {
        Report(callBack, true, kSuccess, response.Text());
    } else {
        Report(callBack, false, "Request failed: " + response.StatusMessage, response.Text());
    }
}

void ReportBytes(const HttpResponse& response, const Http2::DownloadDataCallBack& callBack)
{
    if (response.State != HttpState::Finished) {
        Report(callBack, false, HttpResponseParser::DescribeUnfinished(response), {});
    } else if (response.IsSuccess() && response.HasNoContentStatus()) {
        Report(callBack, false,
               Format("the answer holds no file: {0} {1}", response.StatusCode, response.StatusMessage), {});
    } else if (response.IsSuccess()) {
        Report(callBack, true, kSuccess, response.Body);
    } else {
        Report(callBack, false, response.Text(), {});
    }
}

} // namespace

std::optional<HttpRequest> Http2::CreateRequest(const std::string& url, HttpMethod method,
                                                const RequestCallBack& callBack, const TextMap& headers)
{
    if (!url.starts_with("http")) {
        // The query stays out of the message, which callers log: it may hold a token.
        callBack(false, "error : url error -> url = " + url.substr(0, url.find('?')), "");
        return std::nullopt;
    }
    HttpRequest request{.Url = url,
                        .Method = method,
                        .ConnectTimeout = ConnectLimit,
                        .StallTimeout = SilenceLimit,
                        .AnswerTimeout = AnswerLimit};
    for (const auto& [name, value] : headers) {
        request.Headers.Set(name, value);
    }
    InflateGlobalHeaders(request);
    return request;
}

void Http2::InflateGlobalHeaders(HttpRequest& request)
{
    if (const std::string udid = UdidSource(); !IsBlank(udid) && !request.Headers.Has("udid")) {
        request.Headers.Add("udid", udid);
    }
    if (!request.Headers.Has("Bundle-Id")) {
        request.Headers.Add("Bundle-Id", Foundation::BundleIdentifier());
    }
}

void Http2::Send(HttpRequest request, Names::ServerName serverName, RequestCallBack callBack)
{
    auto onEnd = [kept = request, serverName, callBack = std::move(callBack)](const HttpResponse& response) mutable {
        // Every success status ends the request: a 204 or 304 sent again to the next address would repeat what the
        // service had done.
        const bool mayRetry = !response.IsSuccess() && !kept.Cancellation.IsCancelled();
        kept.Url = mayRetry ? Names::SharedInstance().RetryGetServerUrl(serverName, kept.Url) : "";
        if (kept.Url.empty()) {
            ReportText(response, callBack);
        } else {
            Send(std::move(kept), serverName, callBack);
        }
    };
    SendWhileRunning(std::move(request), std::move(onEnd));
}

void Http2::Post(const std::string& url, Names::ServerName serverName, const TextMap& param,
                 const RequestCallBack& callBack)
{
    if (std::optional<HttpRequest> request = CreateRequest(url, HttpMethod::Post, callBack)) {
        for (const auto& [name, value] : param) {
            if (!IsBlank(name)) {
                request->AddField(name, value);
            }
        }
        Send(std::move(*request), serverName, callBack);
    }
}

void Http2::Post(const std::string& url, Names::ServerName serverName, const std::string& rawData,
                 const RequestCallBack& callBack, const TextMap& headers)
{
    Post(url, serverName, ToBytes(rawData), callBack, headers);
}

void Http2::Post(const std::string& url, Names::ServerName serverName, Bytes rawData, const RequestCallBack& callBack,
                 const TextMap& headers, UploadProgress uploadProgress)
{
    if (std::optional<HttpRequest> request = CreateRequest(url, HttpMethod::Post, callBack, headers)) {
        request->Body = std::move(rawData);
        request->OnUploadProgress = std::move(uploadProgress);
        Send(std::move(*request), serverName, callBack);
    }
}

void Http2::Get(const std::string& url, Names::ServerName serverName, const RequestCallBack& callBack,
                const TextMap& headers)
{
    Get(url, serverName, callBack, nullptr, nullptr, headers);
}

void Http2::Get(const std::string& url, Names::ServerName serverName, const RequestCallBack& callBack,
                DownloadProgress downloadProgress, DownloadStreaming downloadStreaming, const TextMap& headers)
{
    if (std::optional<HttpRequest> request = CreateRequest(url, HttpMethod::Get, callBack, headers)) {
        if (downloadProgress || downloadStreaming) {
            request->AnswerTimeout = {};
        }
        request->OnDownloadProgress = std::move(downloadProgress);
        request->OnData = std::move(downloadStreaming);
        Send(std::move(*request), serverName, callBack);
    }
}

void Http2::GetWithDownloadData(const std::string& url, const DownloadDataCallBack& callBack,
                                DownloadProgress downloadProgress, DownloadStreaming downloadStreaming,
                                const TextMap& headers)
{
    const auto onBadAddress = [callBack](bool, const std::string& message, const std::string&) {
        callBack(false, message, {});
    };
    if (std::optional<HttpRequest> request = CreateRequest(url, HttpMethod::Get, onBadAddress, headers)) {
        request->AnswerTimeout = {};
        request->OnDownloadProgress = std::move(downloadProgress);
        request->OnData = std::move(downloadStreaming);
        SendWhileRunning(std::move(*request),
                         [callBack](const HttpResponse& response) { ReportBytes(response, callBack); });
    }
}

} // namespace ZUB
