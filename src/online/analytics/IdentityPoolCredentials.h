#pragma once

#include "online/Fwd.h"

#include <mutex>
#include <string>

namespace QEL {

/// The credentials that an identity pool of the record stream's service hands out: the pool, its region and the
/// token of the moment, which the client fetches when it has none and forgets when the stream refuses it. Any thread.
class IdentityPoolCredentials
{
public:
    IdentityPoolCredentials(std::string endpoint, std::string poolId, std::string region);

    const std::string& Endpoint() const { return m_Endpoint; }
    const std::string& PoolId() const { return m_PoolId; }
    const std::string& Region() const { return m_Region; }

    /// Empty while none is held.
    std::string Token() const;
    void SetToken(std::string token);
    void Forget();

private:
    const std::string m_Endpoint;
    const std::string m_PoolId;
    const std::string m_Region;
    mutable std::mutex m_Mutex;
    std::string m_Token;
};

} // namespace QEL
