#pragma once

#include "base/containers/OrderedMap.h"
#include "engine/http/HttpHeaders.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {

struct ReceivedRequest
{
    std::string Method;
    std::string Path;
    /// Path and query as they were sent.
    std::string Target;
    engine::HttpHeaders Headers;
    /// Empty for a multipart form.
    std::string Body;

    /// Decoded, and in the order sent; only the fields of a multipart form are sorted by name.
    base::OrderedMap<std::string, std::string> Query;
    base::OrderedMap<std::string, std::string> Form;
    /// The file names of a multipart form, by field.
    base::OrderedMap<std::string, std::string> FileNames;
};

struct ServerReply
{
    std::string Body;
    int Status = 200;
    engine::HttpHeaders Headers;
    /// Sends the body without announcing its length.
    bool Chunked = false;
    /// Announces the whole body, but hangs up after so many bytes.
    std::optional<size_t> CutAfter;
    /// Does not answer before Release() or the server's end.
    bool Hold = false;
    /// Announces the whole body, but falls silent after so many bytes.
    std::optional<size_t> StallAfter;
    /// Sends the body one byte at a time, each after this long.
    std::optional<std::chrono::milliseconds> DripEvery;
};

/// A real HTTP server on a free loopback port, which records what it is sent. A path without a route gets 404.
/// Handlers run on the server's threads.
class LoopbackHttpServer
{
public:
    enum class Security
    {
        Plain,
        /// With a certificate of its own, which a client trusts only through CertificateFile().
        Tls
    };

    using Handler = std::function<ServerReply(const ReceivedRequest&)>;

    explicit LoopbackHttpServer(Security security = Security::Plain);
    ~LoopbackHttpServer();

    /// "http://127.0.0.1:port" and the path.
    std::string Url(const std::string& path = "") const;
    std::string CertificateFile() const;

    /// Sets or replaces the route of a path, for all methods. The path "*" serves those that have none.
    void Handle(const std::string& path, Handler handler);
    void Reply(const std::string& path, ServerReply reply);
    /// Lets the held replies go, and all later ones.
    void Release();

    /// In the order of arrival: all, or those for one path.
    std::vector<ReceivedRequest> Requests(const std::string& path = "") const;
    /// Throws if there was none.
    ReceivedRequest LastRequest() const;

private:
    struct State;
    std::unique_ptr<State> m_State;
};

} // namespace test
