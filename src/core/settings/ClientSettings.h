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

/// The game's accounts at the outside services: analytics, attribution, customer support and the record stream.
struct OutsideServiceSettings
{
    std::string GoogleClientId = "418273650912-k3v9q2m7x1c8d4f6h0j5n2p7r9t1w3y5.apps.googleusercontent.com";
    std::string AdjustAppToken = "q7x2m9k4v1c8";
    /// The app secret: its id, then four numbers, joined by commas.
    std::string AdjustAppSecret = "1,418273650,927364518,563829174,738291645";
    std::string AdjustPushToken;
    std::string AdjustLoginToken = "k2m9x4";
    std::string AdjustPurchaseToken = "v7c1q8";
    std::string SupportAppKey = "Q7GAMES_7f3a9c2e4b6d8f0a1c3e5b7d9f2a4c6e";
    std::string SupportDomain;
    std::string SupportAppId = "q7games_6b1e2f3a-4c5d-4e6f-8a9b-0c1d2e3f4a5b";
    /// The bucket and prefix under which client logs are stored.
    std::string LogBucket = "q7-client-logs";
    /// The object store of the logs: scheme, host and port. Without one no log is uploaded.
    std::string LogStorageEndpoint;
    std::string LogStorageRegion = "us-west-2";
    std::string RecordStreamPoolId = "us-west-2:4f1c2d3e-5a6b-4c7d-8e9f-0a1b2c3d4e5f";
    /// The identity pool's region and the stream's, joined by ";", or one for both.
    std::string RecordStreamRegion = "us-west-2";
    /// Where the record stream takes records; without one, records wait in the cache.
    std::string RecordStreamEndpoint;
    /// Where a picture of a server panic is posted, and where its link goes: an address with "{0}" for the token.
    std::string PanicUploadUrl;
    std::string PanicWebhookUrl;

    bool operator==(const OutsideServiceSettings&) const = default;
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
    /// The XMPP domains of the players' accounts and of the rooms, and the address of the server's own messages.
    std::string ChatDomain = "chat.q7.test";
    std::string ChatRoomDomain = "conference.chat.q7.test";
    std::string ChatSystemSender = "chat.q7.test";
    /// The nickname under which the chat service speaks in rooms; the server keeps it from the players.
    std::string ChatServiceNick = "q7-service";
    /// The most bytes that a chat stanza may have (the server drops the stream past it), and the most received
    /// stanzas, and bytes of their text, that may wait for the game to read them.
    int ChatStanzaLimit = 256 * 1024;
    int ChatQueueLimit = 5000;
    int ChatQueueBytes = 4 * 1024 * 1024;
    /// PEM file of the authorities that the chat server's certificate must come from; empty for the system's.
    std::string ChatAuthorityFile;
    std::string IpLookupUrl;
    /// The IPv4 address of the development log collector; without one the log stream sends nothing.
    std::string LogCollectorIp;
    /// The text that the developer console's remote viewer and the device both know, and the viewer's UDP port.
    std::string RemoteConsoleKey = "dGhlIHJhZnQgY2l0eSBmbG9hdHMgb24gYSBmbG9vZGVkIHdvcmxkLCBrZWVwIGl0";
    int RemoteConsolePort = 32979;
    /// Hosts of the gateways that a developer may choose in place of the entrance's.
    std::string DebugGatewayHost;
    std::string BetaGatewayHost;
    OutsideServiceSettings Services;
};

} // namespace QEL
