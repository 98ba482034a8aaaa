#pragma once

#include "base/json/Json.h"
#include "sdk/Fwd.h"

#include <array>
#include <cstddef>
#include <string>

namespace ZUB {

/// One address of a service.
struct ServersNameModel
{
    std::string host;
    std::string https_port;
    /// Not part of the address, whatever the schema.
    std::string port;
    std::string path;
    std::string schema;

    bool IsValid() const { return !schema.empty() && !host.empty(); }
    std::string GetURL() const;
};

/// The three addresses of a service, of which one is in use. It only ever moves forward.
class ServiceAddresses
{
public:
    /// Throws FormatError unless all five members of all three addresses are there.
    explicit ServiceAddresses(const Json& entry);

    /// Null if none is valid.
    const ServersNameModel* Current() const;
    /// The address of the next try for a request that has failed at `failedUrl`, or "".
    std::string FailOver(const std::string& failedUrl);

private:
    static constexpr size_t kCount = 3;

    size_t FirstValidFrom(size_t index) const;
    size_t OriginOf(const std::string& url) const;

    std::array<ServersNameModel, kCount> m_Addresses;
    /// kCount for none.
    size_t m_Current = kCount;
};

} // namespace ZUB
