/*
 * Keeps an identity pool's fixed data beside one changing token, which a mutex guards.
 */
#include "online/analytics/IdentityPoolCredentials.h"

namespace QEL {

IdentityPoolCredentials::IdentityPoolCredentials(std::string endpoint, std::string poolId, std::string region)
    : m_Endpoint(std::move(endpoint)), m_PoolId(std::move(poolId)), m_Region(std::move(region))
{}

// Returns a copy made under the lock, as a reference could be read while SetToken replaces the
// text.
std::string IdentityPoolCredentials::Token() const
{
    const std::scoped_lock lock(m_Mutex);
    return m_Token;
}

void IdentityPoolCredentials::SetToken(std::string token)
{
    const std::scoped_lock lock(m_Mutex);
    m_Token = std::move(token);
}

void IdentityPoolCredentials::Forget()
{
    SetToken("");
}

} // namespace QEL
