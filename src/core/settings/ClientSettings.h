#pragma once

#include "base/json/Json.h"
#include "core/Fwd.h"

#include <string>
#include <string_view>

namespace QEL {

/// What differs between the production, beta and development back ends.
struct EnvironmentSettings
{
    std::string ClientKey;
    /// The base address of the name service.
    std::string NameService;
    /// The domain under which a service is assumed when the name service knows no address for it.
    std::string DefaultHost;

    bool operator==(const EnvironmentSettings&) const = default;
};

/// The addresses and keys that point the client at one back end; docs/settings.md describes the file.
/// Every address is empty by default, so that the client never calls out by accident.
struct ClientSettings
{
    /// The host sets these before other threads start.
    static ClientSettings& Current();
    /// Makes `settings` the current ones and hands the engine its share of them.
    static void Apply(ClientSettings settings);

    /// Throws FormatError for an unknown key or a value of the wrong type.
    static ClientSettings FromJson(const Json& json);
    /// Throws IoError or FormatError with a message that names the file.
    static ClientSettings Load(const std::string& path);
    /// Holds only what differs from the defaults.
    Json ToJson() const;
    void Save(const std::string& path) const;

    /// By "beta" or "dev"; any other name is production.
    const EnvironmentSettings& ForEnvironment(std::string_view name) const;
    /// Sends all three environments to one name service.
    void SetNameService(const std::string& address);

    bool operator==(const ClientSettings&) const = default;

    EnvironmentSettings Gold{.ClientKey = "Uf3GvX9aQe"};
    EnvironmentSettings Beta{.ClientKey = "Pq7WmT2xYc"};
    EnvironmentSettings Dev{.ClientKey = "Hd5sJk8LnB"};

    bool IsDebug = false;
    std::string ServerPublicKey;
    std::string ExtraAuthorityFile;
    std::string AnonymousPassword = "907318";

    std::string LogSecretKey = "q7-log-signing-01";
    std::string ChatServerKey = "chatserver";
    std::string FallbackChatHost;
    std::string IpLookupUrl;
    /// Hosts of the gateways that a developer may choose in place of the entrance's.
    std::string DebugGatewayHost;
    std::string BetaGatewayHost;
};

} // namespace QEL
