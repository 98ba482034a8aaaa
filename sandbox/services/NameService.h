#pragma once

#include "sandbox/Service.h"
#include "sandbox/http/HttpMessages.h"

#include <string>
#include <vector>

namespace sandbox {

/// An address on loopback, in the parts in which the name service hands it out.
struct ServiceAddress
{
    int Port = 0;
    std::string Path;
    std::string Schema = "http";
};

/// Tells the client where the services are. Unless told otherwise it sends all of them to the sandbox's HTTP host,
/// on which their paths do not overlap. Any thread may call it.
class NameService : public Service
{
public:
    explicit NameService(Sandbox& sandbox);

    /// Where every service is by default.
    ServiceAddress Home() const;
    /// Up to three addresses for a key such as "gateway2", in the order in which the client tries them.
    void SetAddresses(const std::string& key, std::vector<ServiceAddress> addresses);

private:
    Response Locate(const Request& request) const;

    HttpHost& m_Http;
    OrderedMap<std::string, std::vector<ServiceAddress>> m_Addresses;
};

} // namespace sandbox
