#pragma once

#include "base/bytes/Bytes.h"
#include "sandbox/Service.h"
#include "sandbox/http/HttpMessages.h"

#include <map>
#include <string>

namespace sandbox {

class HttpHost;

/// The object store to which clients upload their logs, under "/logstore/<bucket>/<key>". It takes only what is
/// signed with the credentials that the client configuration hands out, and keeps it in memory. Any thread may call
/// it.
class LogStoreService : public Service
{
public:
    static constexpr const char* kPath = "/logstore";

    explicit LogStoreService(Sandbox& sandbox);

    /// By "<bucket>/<key>".
    std::map<std::string, Bytes> Objects() const;

private:
    Response Put(const Request& request);
    bool IsSigned(const Request& request) const;

    HttpHost& m_Http;
    const std::string m_AccessKey;
    const std::string m_SecretKey;
    const std::string m_SessionToken;
    std::map<std::string, Bytes> m_Objects;
};

} // namespace sandbox
