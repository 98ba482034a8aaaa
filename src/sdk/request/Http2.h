#pragma once

#include "base/bytes/Bytes.h"
#include "base/containers/OrderedMap.h"
#include "engine/http/HttpRequest.h"
#include "sdk/names/Names.h"

#include <cstdint>
#include <optional>
#include <string>

namespace ZUB {

using TextMap = OrderedMap<std::string, std::string>;

/// Sends the SDK's requests: it adds the global headers, tries a service's other addresses after a failure, and turns
/// the outcome into one callback. Main thread.
///
/// A bad address is reported inside the call, all else in a later frame. A callback that throws is called once more,
/// with a failure that tells the exception.
class Http2
{
public:
    /// Success, message, and the body, which is empty if no answer came.
    using RequestCallBack = Action<bool, const std::string&, const std::string&>;
    using DownloadDataCallBack = Action<bool, const std::string&, const Bytes&>;
    /// Bytes done and bytes in all.
    using DownloadProgress = Action<int64_t, int64_t>;
    using UploadProgress = Action<int64_t, int64_t>;
    /// Takes the body piece by piece, in place of the final callback.
    using DownloadStreaming = Action<ByteSpan>;

    /// What every request of the SDK may wait, on the machine's clock: for its connection, and for a next byte either
    /// way. A service that takes a request and then falls silent is left after the second. Tests shorten them.
    static inline TimeSpan ConnectLimit = TimeSpan::FromSeconds(5);
    static inline TimeSpan SilenceLimit = TimeSpan::FromSeconds(15);
    /// What a service's answer may take from its status line to its last byte, so that one which drips its answer
    /// is left as soon as a silent one. It holds for the answers that are read whole; a download of data or pieces
    /// has the HTTP client's limit of the whole exchange, and the time of an upload counts in neither. Tests shorten
    /// it.
    static inline TimeSpan AnswerLimit = TimeSpan::FromSeconds(15);

    /// A request with the global headers and the limits above, to be filled and given to `Send`. None for an address
    /// that is not HTTP, which `callBack` is then told.
    static std::optional<HttpRequest> CreateRequest(const std::string& url, HttpMethod method,
                                                    const RequestCallBack& callBack, const TextMap& headers = {});
    static void Send(HttpRequest request, Names::ServerName serverName, RequestCallBack callBack);

    /// Form fields; those with a blank name are left out.
    static void Post(const std::string& url, Names::ServerName serverName, const TextMap& param,
                     const RequestCallBack& callBack);
    static void Post(const std::string& url, Names::ServerName serverName, const std::string& rawData,
                     const RequestCallBack& callBack, const TextMap& headers = {});
    static void Post(const std::string& url, Names::ServerName serverName, Bytes rawData,
                     const RequestCallBack& callBack, const TextMap& headers = {}, UploadProgress uploadProgress = {});

    static void Get(const std::string& url, Names::ServerName serverName, const RequestCallBack& callBack,
                    const TextMap& headers = {});
    static void Get(const std::string& url, Names::ServerName serverName, const RequestCallBack& callBack,
                    DownloadProgress downloadProgress, DownloadStreaming downloadStreaming,
                    const TextMap& headers = {});
    /// Belongs to no service, and so is tried once. After a refusal the message is the body.
    static void GetWithDownloadData(const std::string& url, const DownloadDataCallBack& callBack,
                                    DownloadProgress downloadProgress = {}, DownloadStreaming downloadStreaming = {},
                                    const TextMap& headers = {});

    /// Adds "udid" and "Bundle-Id" unless the request has them.
    static void InflateGlobalHeaders(HttpRequest& request);
    /// Tells the device id with which the current log-in was started. The log-in sets it.
    static inline Callback<std::string()> UdidSource;
};

} // namespace ZUB
