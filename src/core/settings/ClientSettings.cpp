/*
 * Turns the client's settings into JSON and back, and holds the current ones. One table of key
 * names and member pointers for each record type serves both directions: `Read` looks up what the
 * file gives, and `Changes` writes what differs from the defaults. Reading starts from those same
 * defaults, so a key left out keeps its default.
 */
#include "core/settings/ClientSettings.h"

#include "base/files/File.h"
#include "base/files/Path.h"
#include "base/object/Immortal.h"
#include "base/text/Format.h"
#include "engine/http/Http.h"

#include <type_traits>

namespace QEL {
namespace {

// The keys of the file. A new setting needs a line here and one in docs/settings.md.

template <class Visit>
void ForEachKey(std::type_identity<ClientSettings>, Visit visit)
{
    // A member without a line here is refused by `Read` as unknown and left out by `ToJson`. Gold,
    // Beta, Dev and Services are records, so their keys nest as objects.
    visit("Gold", &ClientSettings::Gold);
    visit("Beta", &ClientSettings::Beta);
    visit("Dev", &ClientSettings::Dev);
    visit("IsDebug", &ClientSettings::IsDebug);
    visit("ServerPublicKey", &ClientSettings::ServerPublicKey);
    visit("ExtraAuthorityFile", &ClientSettings::ExtraAuthorityFile);
    visit("AnonymousPassword", &ClientSettings::AnonymousPassword);
    visit("LogSecretKey", &ClientSettings::LogSecretKey);
    visit("ChatServerKey", &ClientSettings::ChatServerKey);
    visit("FallbackChatHost", &ClientSettings::FallbackChatHost);
    visit("ChatDomain", &ClientSettings::ChatDomain);
    visit("ChatRoomDomain", &ClientSettings::ChatRoomDomain);
    visit("ChatSystemSender", &ClientSettings::ChatSystemSender);
    visit("ChatServiceNick", &ClientSettings::ChatServiceNick);
    visit("ChatStanzaLimit", &ClientSettings::ChatStanzaLimit);
    visit("ChatQueueLimit", &ClientSettings::ChatQueueLimit);
    visit("ChatQueueBytes", &ClientSettings::ChatQueueBytes);
    visit("ChatAuthorityFile", &ClientSettings::ChatAuthorityFile);
    visit("IpLookupUrl", &ClientSettings::IpLookupUrl);
    visit("LogCollectorIp", &ClientSettings::LogCollectorIp);
    visit("RemoteConsoleKey", &ClientSettings::RemoteConsoleKey);
    visit("RemoteConsolePort", &ClientSettings::RemoteConsolePort);
    visit("DebugGatewayHost", &ClientSettings::DebugGatewayHost);
    visit("BetaGatewayHost", &ClientSettings::BetaGatewayHost);
    visit("Services", &ClientSettings::Services);
}

template <class Visit>
void ForEachKey(std::type_identity<OutsideServiceSettings>, Visit visit)
{
    visit("GoogleClientId", &OutsideServiceSettings::GoogleClientId);
    visit("AdjustAppToken", &OutsideServiceSettings::AdjustAppToken);
    visit("AdjustAppSecret", &OutsideServiceSettings::AdjustAppSecret);
    visit("AdjustPushToken", &OutsideServiceSettings::AdjustPushToken);
    visit("AdjustLoginToken", &OutsideServiceSettings::AdjustLoginToken);
    visit("AdjustPurchaseToken", &OutsideServiceSettings::AdjustPurchaseToken);
    visit("SupportAppKey", &OutsideServiceSettings::SupportAppKey);
    visit("SupportDomain", &OutsideServiceSettings::SupportDomain);
    visit("SupportAppId", &OutsideServiceSettings::SupportAppId);
    visit("LogBucket", &OutsideServiceSettings::LogBucket);
    visit("LogStorageEndpoint", &OutsideServiceSettings::LogStorageEndpoint);
    visit("LogStorageRegion", &OutsideServiceSettings::LogStorageRegion);
    visit("RecordStreamPoolId", &OutsideServiceSettings::RecordStreamPoolId);
    visit("RecordStreamRegion", &OutsideServiceSettings::RecordStreamRegion);
    visit("RecordStreamEndpoint", &OutsideServiceSettings::RecordStreamEndpoint);
    visit("PanicUploadUrl", &OutsideServiceSettings::PanicUploadUrl);
    visit("PanicWebhookUrl", &OutsideServiceSettings::PanicWebhookUrl);
}

template <class Visit>
void ForEachKey(std::type_identity<EnvironmentSettings>, Visit visit)
{
    visit("ClientKey", &EnvironmentSettings::ClientKey);
    visit("NameService", &EnvironmentSettings::NameService);
    visit("DefaultHost", &EnvironmentSettings::DefaultHost);
}

void Require(bool condition, const std::string& key, std::string_view expected)
{
    if (!condition) {
        // An empty key stands for the outermost value, so a file that holds a list fails with: the
        // content must be an object.
        throw FormatError(Format("{0} must be {1}", key.empty() ? "the content" : "\"" + key + "\"", expected));
    }
}

void Read(const Json& json, const std::string& key, std::string& value)
{
    // Nothing is converted: a number or null for a text setting is an error.
    Require(json.IsString(), key, "a text");
    value = json.AsString();
}

void Read(const Json& json, const std::string& key, bool& value)
{
    Require(json.IsBool(), key, "true or false");
    value = json.AsBool();
}

void Read(const Json& json, const std::string& key, int& value)
{
    Require(json.IsInteger(), key, "a whole number");
    value = json.AsInt();
}

template <class Record>
void Read(const Json& json, const std::string& key, Record& record)
{
    Require(json.IsObject(), key, "an object");
    // Walks the file's members and not the table, so that unknown names come to light and absent
    // keys leave the record as it was.
    for (const auto& [name, value] : json.Members()) {
        const std::string fullName = key.empty() ? name : Concat(key, ".", name);
        bool isKnown = false;
        ForEachKey(std::type_identity<Record>(), [&](std::string_view candidate, auto member) {
            if (candidate == name) {
                // The member's type picks the overload: a text, a truth value or a whole number
                // ends here, while a record calls this template again with its own table and a
                // path such as "Services.LogBucket".
                Read(value, fullName, record.*member);
                isKnown = true;
            }
        });
        if (!isKnown) {
            throw FormatError(Format("\"{0}\" is no setting", fullName));
        }
    }
}

template <class Value>
Json Changes(const Value& value, const Value& standard)
{
    // A value that `Json` can be built from goes out as it is; a record takes the other branch and
    // is compared member by member.
    if constexpr (std::is_constructible_v<Json, Value>) {
        return value;
    } else {
        Json json = Json::Object();
        ForEachKey(std::type_identity<Value>(), [&](std::string_view name, auto member) {
            if (value.*member != standard.*member) {
                // With only the name service of Gold set to "x", the result is
                // {"Gold":{"NameService":"x"}}. The nested record is compared with the one in the
                // default settings, so Gold's own default `ClientKey` does not count as a change.
                json.Set(name, Changes(value.*member, standard.*member));
            }
        });
        return json;
    }
}

} // namespace

ClientSettings& ClientSettings::Current()
{
    return Immortal<ClientSettings>();
}

void ClientSettings::Apply(ClientSettings settings)
{
    // Must come before the move, which may leave `settings` without its texts.
    Http::SetExtraAuthorityFile(settings.ExtraAuthorityFile);
    // Assigns in place, so references taken from `Current` stay valid and show the new values.
    Current() = std::move(settings);
}

ClientSettings ClientSettings::FromJson(const Json& json)
{
    ClientSettings settings;
    Read(json, "", settings);
    return settings;
}

ClientSettings ClientSettings::Load(const std::string& path)
{
    try {
        ClientSettings settings = FromJson(Json::Parse(File::ReadText(path)));
        if (!settings.ExtraAuthorityFile.empty()) {
            const std::string folder = Path::GetDirectoryName(Path::GetFullPath(path));
            // A relative name counts from the settings file's folder, not from the working
            // directory: ca.pem named in /a/b/settings.json becomes /a/b/ca.pem.
            settings.ExtraAuthorityFile = Path::Combine(folder, settings.ExtraAuthorityFile);
        }
        return settings;
    } catch (const FormatError& error) {
        throw FormatError(Concat(path, ": ", error.what()));
    }
}

Json ClientSettings::ToJson() const
{
    return Changes(*this, ClientSettings());
}

void ClientSettings::Save(const std::string& path) const
{
    // The text can hold passwords and keys that differ from the defaults, so access is limited to
    // the owner.
    File::WriteText(path, ToJson().DumpIndented() + "\n", File::Access::OwnerOnly);
}

const EnvironmentSettings& ClientSettings::ForEnvironment(std::string_view name) const
{
    // The match is exact: "Beta" or an empty name gets Gold. The reference points into this object
    // and must not outlive it.
    if (name == "beta") {
        return Beta;
    }
    return name == "dev" ? Dev : Gold;
}

void ClientSettings::SetNameService(const std::string& address)
{
    Gold.NameService = Beta.NameService = Dev.NameService = address;
}

} // namespace QEL
