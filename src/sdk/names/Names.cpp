/*
 * Looks up the addresses of the back-end services and hands them out as base URLs. Init settles
 * where the name service is, Send posts the request, and ParsingInitCallback turns the reply into
 * the entries of m_Services; when that fails, RepeatLater waits and calls Send again with the same
 * lookup. The getters read m_Services, so before the first good answer they fall back on defaults
 * from the settings of the environment in env. RetryGetServerUrl also changes m_Services, by
 * moving a service on to its next address.
 */
#include "sdk/names/Names.h"

#include "base/crypto/Hash.h"
#include "base/object/Immortal.h"
#include "base/text/Strings.h"
#include "core/settings/ClientSettings.h"
#include "engine/tasks/Wait.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/request/Http2.h"
#include "sdk/util/CommonUtil.h"

namespace ZUB {
namespace {

using QEL::ClientSettings;

/// "https://" and one letter is no address.
constexpr size_t kShortestUrl = 10;
constexpr size_t kPrefixLength = 16;

/// Empty for what is not in the list.
std::string KeyOf(Names::ServerName serverName)
{
    const std::vector<std::string> keys = Names::ServersList();
    // The negative values Name and Undefined wrap round to huge indexes here, so the one bound
    // check below turns them away too.
    const auto index = static_cast<size_t>(serverName);
    return index < keys.size() ? keys[index] : "";
}

const QEL::EnvironmentSettings& SettingsOf(Names::Env env)
{
    return ClientSettings::Current().ForEnvironment(EnumName(env));
}

} // namespace

Names& Names::SharedInstance()
{
    return Immortal<Names>();
}

std::vector<std::string> Names::ServersList()
{
    const std::string& chatServer = ClientSettings::Current().ChatServerKey;
    // KeyOf indexes this list with the enum's value, so an entry's place matters: Auth is 0 and
    // gives "auth2", ChatServer is 7 and gives the key from the settings. A new service needs its
    // place in both. Send asks for the same list.
    return {"auth2",
            "chat2",
            "translate",
            "gateway2",
            "message",
            "fileserver",
            "pay2",
            chatServer,
            "mailserver",
            "collector",
            "fileserver-cdn-cn-addr",
            "fileserver-cdn-en-addr"};
}

std::string Names::GetPrefix(const std::string& gameId, const std::string& service)
{
    // The digest's 40 hex digits come first, so the text is long enough for substr even when both
    // arguments are empty. For "1001" and "chat2", nine characters, the result is the last seven
    // digits of the digest followed by "1001chat2".
    const std::string text = Sha1Hex("qXZ" + gameId + service) + gameId + service;
    return text.substr(text.size() - kPrefixLength);
}

void Names::Init(const std::string& gameID, const std::string& gameVersion, Env environment, NamesInitCallBack callBack,
                 const std::string& namesAddress)
{
    const std::string address = IsBlank(namesAddress) ? SettingsOf(environment).NameService : Trim(namesAddress);
    Send({gameID, gameVersion, environment, std::move(callBack), address});
}

void Names::Reset()
{
    m_Services.clear();
    // DefaultUrl picks its host by env, so the defaults are those of gold until the next Send.
    env = Env::gold;
}

void Names::Send(const Lookup& lookup)
{
    LogInfo(Format("Init zub sdk.gameId={0} env={1} version={2}", lookup.GameId, lookup.Environment,
                   V3SDKManager::Version));
    // Set before the answer is there, so that default addresses asked for in the meantime already
    // belong to the new environment.
    env = lookup.Environment;

    // The lookup is captured by value because the reply comes after the caller's reference may be
    // gone.
    const auto onReply = [this, lookup](bool arrived, const std::string& message, const std::string& reply) {
        SdkLog("Names init finished, success:{0}, message:{1}", arrived, message);
        // A request that failed is not parsed, which leaves the addresses of an earlier answer in
        // use.
        const bool success = arrived && ParsingInitCallback(reply);
        if (!success) {
            RepeatLater(lookup);
        }
        // Left to the request layer, an exception would come back as a failure and start another lookup.
        // An answer that came but holds no list, a page or an empty one, is no success of the request either.
        const std::string said = arrived && !success ? std::string(kNoServers) : message;
        Guarded([&] {
            lookup.Report(success, arrived ? Json::Object({{"message", said}, {"data", reply}}).Dump() : message);
        });
    };
    const std::string clientId = lookup.GameId + ":" + lookup.GameVersion;
    const TextMap form{{"client_id", clientId}, {"services", Join(",", ServersList())}, {"user", "game:mytype"}};
    Http2::Post(lookup.Address + "/batchlocate?client_id=" + clientId, ServerName::Name, form, onReply);
}

// Takes the lookup by value: the coroutine's frame then owns it across the wait, where a reference
// could dangle. 30000 milliseconds make a pause of 30 seconds.
Task<> Names::RepeatLater(Lookup lookup)
{
    co_await DelayRealTime(IntervalTime / 1000.0, V3SDKManager::Instance().Running());
    Send(lookup);
}

bool Names::ParsingInitCallback(const std::string& reply)
{
    const Json answer = CommonUtil::String2dict(reply);
    // Returns before the clear below, so a reply without a list does not wipe the addresses
    // already known.
    if (!answer.Contains("servers")) {
        return false;
    }
    m_Services.clear();
    try {
        // The constructor of ServiceAddresses throws for an incomplete entry, so a single bad
        // service makes the whole answer count as failed and the lookup is repeated.
        for (const auto& [key, entry] : answer.Get("servers").Members()) {
            m_Services.emplace(key, ServiceAddresses(entry));
        }
        return true;
    } catch (const FormatError& error) {
        SdkLog("Exception parse init data.{0}", error.what());
        return false;
    }
}

std::string Names::GetServerUrl(ServerName serverName) const
{
    const std::string key = KeyOf(serverName);
    const ServiceAddresses* service = m_Services.Find(key);
    // Two things can be absent: the service from the answer, or a valid address from the service.
    // Both end in the default address.
    const std::string url = service && service->Current() ? service->Current()->GetURL() : "";
    return url.size() >= kShortestUrl ? url : DefaultUrl(key);
}

std::string Names::DefaultUrl(const std::string& key) const
{
    const std::string& host = SettingsOf(env).DefaultHost;
    if (host.empty() || key.empty()) {
        return {};
    }
    // In dev the key is a path below one shared "api" host; in the other environments it is the
    // subdomain, as "auth2" in front of the host.
    return Format(env == Env::dev ? "https://api.{1}/zub/{0}" : "https://{0}.{1}", key, host);
}

std::string Names::RetryGetServerUrl(ServerName serverName, const std::string& oldUrl)
{
    ServiceAddresses* service = m_Services.Find(KeyOf(serverName));
    return service ? service->FailOver(oldUrl) : "";
}

OrderedMap<std::string, std::string> Names::GetChatServer() const
{
    const ServersNameModel fallback{
        .host = ClientSettings::Current().FallbackChatHost, .https_port = "7666", .schema = "tcp"};
    const ServiceAddresses* service = m_Services.Find(KeyOf(ServerName::ChatServer));
    // A chat server that is not listed gets the fallback from the settings, while one listed
    // without a valid address gives null and so an empty map. The pointer may refer to the local
    // fallback and must not outlive this call.
    const ServersNameModel* server = service ? service->Current() : &fallback;
    if (!server) {
        return {};
    }
    return {
        {"host", server->host}, {"https_port", server->https_port}, {"path", server->path}, {"schema", server->schema}};
}

} // namespace ZUB
