/*
 * Answers the client's request for service locations with a JSON object holding one entry per
 * requested key. SetAddresses fills the map through HttpHost::Run, and Locate, a route handler,
 * reads it and falls back to Home for a key that was not set.
 */
#include "sandbox/services/NameService.h"

#include "base/json/Json.h"
#include "base/text/Strings.h"
#include "sandbox/Sandbox.h"
#include "sandbox/game/GameHost.h"
#include "sandbox/http/HttpHost.h"

namespace sandbox {
namespace {

/// The client wants every member of all three addresses, also of those that are not in use.
Json EntryOf(const std::vector<ServiceAddress>& addresses)
{
    Json entry = Json::Object();
    for (size_t i = 0; i < 3; ++i) {
        const bool isUsed = i < addresses.size();
        // A slot without an address needs the explicit empty schema, as the struct's default is
        // "http". With one address, "host" is filled, while "host2" and "host3" are "", their
        // ports 0.
        const ServiceAddress address = isUsed ? addresses[i] : ServiceAddress{.Schema = ""};
        const std::string suffix = i == 0 ? "" : ToString(i + 1);
        entry.Set("host" + suffix, isUsed ? GameHost::Address() : "");
        entry.Set("https_port" + suffix, address.Port);
        entry.Set("port" + suffix, address.Port);
        entry.Set("path" + suffix, address.Path);
        entry.Set("schema" + suffix, address.Schema);
    }
    return entry;
}

} // namespace

NameService::NameService(Sandbox& sandbox) : m_Http(sandbox.Http())
{
    m_Http.Post("/batchlocate", [this](const Request& request) { return Locate(request); });
}

ServiceAddress NameService::Home() const
{
    return {.Port = m_Http.Port()};
}

void NameService::SetAddresses(const std::string& key, std::vector<ServiceAddress> addresses)
{
    m_Http.Run([&] { m_Addresses[key] = std::move(addresses); });
}

Response NameService::Locate(const Request& request) const
{
    Json servers = Json::Object();
    for (const std::string& key : Split(request.Param("services"), ',', SplitOptions::RemoveEmpty)) {
        // A key set to an empty list does not fall back to Home: its three slots are blank.
        servers.Set(key, EntryOf(m_Addresses.GetOr(key, {Home()})));
    }
    return Response::Of(Json::Object({{"servers", servers}}));
}

} // namespace sandbox
