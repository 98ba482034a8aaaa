#pragma once

#include "base/containers/OrderedMap.h"
#include "base/json/Json.h"
#include "base/object/Callback.h"
#include "base/text/EnumNames.h"
#include "engine/tasks/Task.h"
#include "sdk/names/ServiceAddresses.h"

#include <string>
#include <vector>

namespace ZUB {

/// The client of the name service, which tells where each service of the back end lives. Main thread.
class Names
{
public:
    enum class Env
    {
        gold,
        beta,
        dev,
    };

    enum class ServerName
    {
        Name = -2,
        Undefined = -1,
        Auth,
        Chat,
        Translate,
        GateWay,
        Message,
        Fileserver,
        Pay,
        ChatServer,
        Mailserver,
        Collector,
        FileServerCN,
        FileServerEN,
    };

    /// Success and message. Once an answer has arrived, the message is the JSON object {"message", "data"}.
    using NamesInitCallBack = Action<bool, const std::string&>;

    /// Milliseconds until a failed lookup is repeated.
    static constexpr int IntervalTime = 30000;
    /// What a failed start says of an answer that came without the list of servers.
    static constexpr const char* kNoServers = "the name service's answer holds no list of servers";

    static Names& SharedInstance();
    /// The services' keys, in the order of `ServerName`.
    static std::vector<std::string> ServersList();
    static std::string GetPrefix(const std::string& gameId, const std::string& service);

    /// Looks all services up, again and again until it succeeds, and reports each attempt.
    void Init(const std::string& gameID, const std::string& gameVersion, Env environment, NamesInitCallBack callBack,
              const std::string& namesAddress = "");
    /// Forgets the addresses.
    void Reset();

    /// The service's current base address, else its default one; empty if the settings give no default host.
    std::string GetServerUrl(ServerName serverName) const;
    /// Where to send a request again that has failed at `oldUrl`; empty if no address is left.
    /// The service stays at its new address until the next lookup.
    std::string RetryGetServerUrl(ServerName serverName, const std::string& oldUrl);
    /// "host", "https_port", "path" and "schema"; empty if the chat server is listed without a usable address.
    OrderedMap<std::string, std::string> GetChatServer() const;

    Env env = Env::gold;

private:
    struct Lookup
    {
        std::string GameId;
        std::string GameVersion;
        Env Environment;
        NamesInitCallBack Report;
        std::string Address;
    };

    void Send(const Lookup& lookup);
    Task<> RepeatLater(Lookup lookup);
    bool ParsingInitCallback(const std::string& reply);
    std::string DefaultUrl(const std::string& key) const;

    OrderedMap<std::string, ServiceAddresses> m_Services;
};

ENUM_NAMES(Names::Env, gold, beta, dev)

} // namespace ZUB
