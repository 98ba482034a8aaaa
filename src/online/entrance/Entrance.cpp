/*
 * Asks the entrance service for the boot settings, keeps the last accepted answer and decides from
 * it whether the client or its patch must be updated. EntranceReq fetches the answer and
 * OnEntranceAck checks it before replacing the stored tables, so a refused one changes nothing.
 * The getters and update checks read those tables and find nothing before the first accepted
 * answer or after Reset. RequestWeb and OnNameAck deal with plain web requests and with the reply
 * that names the entrance host.
 */
#include "online/entrance/Entrance.h"

#include "assets/R.h"
#include "base/json/Json.h"
#include "base/text/Format.h"
#include "base/text/LoggedText.h"
#include "base/text/Parse.h"
#include "base/time/Clock.h"
#include "base/time/Stopwatch.h"
#include "core/app/Version.h"
#include "core/events/AppEvents.h"
#include "core/events/ConnectionEvents.h"
#include "core/events/EventMgr.h"
#include "core/log/D.h"
#include "engine/http/Http.h"
#include "engine/platform/Preferences.h"
#include "engine/tasks/CompletionSource.h"
#include "engine/tasks/Wait.h"
#include "net/socket/NetUtils.h"
#include "online/analytics/SDKStatistics.h"
#include "online/handler/SDKHandler.h"
#include "online/platform/AppInfos.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/names/Names.h"

namespace QEL {
namespace {

constexpr std::string_view kInstalledPatchNameKey = "InstalledPatchName";

// The three members come from the same answer and are replaced together. Info holds its top-level
// values, SdkInfo those of the JSON text nested in it, and RawJson the body as received.
struct EntranceState
{
    Entrance::Table Info;
    Entrance::Table SdkInfo;
    std::string RawJson;
};

EntranceState& State()
{
    static EntranceState state;
    return state;
}

/// Strings as they are, whole numbers in decimal, and booleans as "True" and "False". Other values have none.
std::optional<std::string> TextForm(const Json& value)
{
    switch (value.GetType()) {
    case Json::Type::String:
        return value.AsString();
    case Json::Type::Integer:
    case Json::Type::Double:
        return value.Text();
    case Json::Type::Bool:
        return value.AsBool() ? "True" : "False";
    default:
        return std::nullopt;
    }
}

/// "example.org" of "https://example.org:443/path".
std::string HostOf(const std::string& address)
{
    std::string_view rest = address;
    if (const size_t scheme = rest.find("://"); scheme != std::string_view::npos) {
        rest.remove_prefix(scheme + 3);
    }
    // Without any of the three delimiters the search gives npos, and substr then keeps the whole
    // rest. An address without a scheme is read from its start, so "example.org?x=1" gives
    // "example.org".
    return std::string(rest.substr(0, rest.find_first_of(":/?")));
}

// Keeps one level only. From {"a":"x","b":true,"c":[2]} the table gets a="x" and b="True", while c
// is left out and later looks like a missing key.
void Flatten(const Json& object, Entrance::Table& table)
{
    for (const auto& [key, value] : object.Members()) {
        if (std::optional<std::string> text = TextForm(value)) {
            table[key] = std::move(*text);
        }
    }
}

// An absent key and an empty value look the same here; GetEntranceInfo tells them apart.
std::string TextOf(const Entrance::Table& table, std::string_view key)
{
    const auto found = table.find(std::string(key));
    return found == table.end() ? std::string() : found->second;
}

/// Whether a maintenance end time that is still to come stands in the answer.
bool AnnouncesMaintenance(const Entrance::Table& info)
{
    // The end is compared as Unix milliseconds. A missing or non-numeric value parses to nothing
    // and counts as no maintenance.
    const std::optional<int64_t> end = TryParse<int64_t>(TextOf(info, EntranceKey::MaintenanceEnd));
    return end && *end > Clock::UnixMilliseconds();
}

/// The first key without which the steps after the entrance cannot go on, or none. A refusal and a maintenance stop
/// the boot at the entrance, and need neither the gateway nor the content server.
std::optional<std::string_view> MissingKey(const Entrance::Table& info)
{
    if (!TextOf(info, EntranceKey::errorCode).empty() || AnnouncesMaintenance(info)) {
        return std::nullopt;
    }
    if (TextOf(info, EntranceKey::GateAddr).empty()) {
        return EntranceKey::GateAddr;
    }
    // This must be the same choice of key as in GetPatchName. The CDN address is required only
    // when the answer names a patch, since otherwise there is nothing to name a download by.
    const std::string_view patchKey = AppInfos::UseDebugDLC() ? EntranceKey::FlagDebug : EntranceKey::ResourceVersion;
    if (!TextOf(info, patchKey).empty() && TextOf(info, EntranceKey::CDNUrl).empty()) {
        return EntranceKey::CDNUrl;
    }
    return std::nullopt;
}

} // namespace

Task<bool> Entrance::EntranceReq(std::optional<HttpDeadline> deadline)
{
    co_await WaitUntil([] { return SDKHandler::InitBasicSDKCompleted(); });

    const ZUB::V3SDKManager& hub = ZUB::V3SDKManager::Instance();
    // The id and version chosen here are used only in the log line below.
    const std::string gameId = hub.appInfo ? hub.appInfo->GameId : std::string(AppInfos::GameID);
    const std::string gameVersion = hub.appInfo ? hub.appInfo->GameVersion : AppInfos::Version();
    D::I().Log("EntranceReq:{0}/entrance?client_id={1}:{2}&bundle_id={3}",
               ZUB::Names::SharedInstance().GetServerUrl(ZUB::Names::ServerName::GateWay), gameId, gameVersion,
               AppInfos::BundleID());

    // Bridges the callback to the coroutine: the lambda holds its own copy, which completes the
    // task awaited at the end.
    const CompletionSource<bool> arrived;
    ZUB::V3SDKManager::Instance().GetEntrance(
        [arrived](bool success, const std::string& message, const std::string& data) {
            if (success) {
                try {
                    // Runs before the result is set, so whoever awaits a true result already finds
                    // the new tables in place.
                    OnEntranceAck(data);
                } catch (const Cancelled&) {
                    // A refused answer ends the attempt here: it was no success, and the log does not say it was.
                    arrived.TrySetResult(false);
                    return;
                }
            } else {
                D::Error("GetEntranceError! message：{0}", message);
            }
            D::I().Log("GetEntrance success:{0}. message:{1}", success, message);
            arrived.TrySetResult(success);
        },
        "", deadline);
    co_return co_await arrived.GetTask();
}

std::optional<std::string> Entrance::GetEntranceInfo(std::string_view key, bool isSdkCfg)
{
    const Table& table = isSdkCfg ? State().SdkInfo : State().Info;
    const auto found = table.find(std::string(key));
    // Nothing means the key was absent from the answer; a key sent with empty text gives an empty
    // string.
    if (found == table.end()) {
        return std::nullopt;
    }
    return found->second;
}

std::string Entrance::GetEntranceText(std::string_view key, bool isSdkCfg)
{
    return GetEntranceInfo(key, isSdkCfg).value_or("");
}

// Without a minimum version no update is forced. A version text that cannot be parsed, on either
// side, throws std::invalid_argument, so callers must be ready for that. Equal versions need no
// update.
bool Entrance::NeedForceUpdate()
{
    const std::string minimum = GetEntranceText(EntranceKey::MinCompatibleVersion);
    if (minimum.empty()) {
        D::Error("[Entrance] Failed to parse min_compatible_version");
        return false;
    }
    const auto parse = [](const std::string& text) {
        try {
            return QEL::Version(text);
        } catch (const std::invalid_argument&) {
            // Replaces the parser's own message, so a bad version reads the same whichever side it
            // came from.
            throw std::invalid_argument("Illegal version string.");
        }
    };
    const bool needed = parse(AppInfos::Version()) < parse(minimum);
    D::I().Log("[Entrance] NeedForceUpdate = {0}, cur = {1} min = {2}", needed, AppInfos::Version(), minimum);
    return needed;
}

bool Entrance::NeedPatchUpdate()
{
    if (AssetSystem::R::LoadType() != AssetSystem::AssetLoadType::RemoteAB) {
        D::I().Log("[Entrance] NeedPatchUpdate skipped");
        return false;
    }
    const std::string local = InstalledPatchName();
    const std::optional<std::string> remote = GetPatchName();
    // Compares for equality, not order, so going back to an earlier patch is an update too: local
    // "p7" against remote "p6" gives true. An answer without a patch name also gives true.
    const bool needed = !remote || local != *remote;
    D::I().Log("[Entrance] NeedPatchUpdate = {0}, local = {1} remote = {2}", needed, local, remote.value_or(""));
    return needed;
}

std::optional<std::string> Entrance::GetPatchName()
{
    return GetEntranceInfo(AppInfos::UseDebugDLC() ? EntranceKey::FlagDebug : EntranceKey::ResourceVersion);
}

std::string Entrance::InstalledPatchName()
{
    return Preferences::GetString(kInstalledPatchNameKey);
}

// NeedPatchUpdate trusts this name, so storing it before the patch is fully installed would make
// the next check skip that patch.
void Entrance::SetInstalledPatchName(const std::string& name)
{
    Preferences::SetString(kInstalledPatchNameKey, name);
    Preferences::Save();
}

std::string Entrance::ClientIP()
{
    // The address in the answer wins over the one found locally, even if it is empty text.
    if (std::optional<std::string> ip = GetEntranceInfo(EntranceKey::ClientIp)) {
        return *ip;
    }
    return NetUtils::GetIPAddress();
}

// Gives a ready query parameter, not a bare id: version 1.2.0 yields "client_id=q7:1.2.0".
std::string Entrance::ClientID()
{
    return "client_id=q7:" + AppInfos::Version();
}

std::string Entrance::BundleID()
{
    return "bundle_id=" + AppInfos::BundleID();
}

const std::string& Entrance::RawEntranceJson()
{
    return State().RawJson;
}

// Throws Cancelled for an answer it refuses, which EntranceReq turns into a false result.
// Everything is parsed and checked in locals first, and the stored state is touched only after the
// last check.
void Entrance::OnEntranceAck(const std::string& body)
{
    D::I().Log("[Entrance] RequestWeb: {0}", LoggedText(body));
    // A cut, garbled or incomplete answer must not stand in for the last good one, which a restart may still go on
    // with.
    const std::optional<Json> json = Json::TryParse(body);
    if (!json || !json->IsObject()) {
        D::Error("[Entrance] OnEntranceAck json format error!");
        throw Cancelled();
    }
    Table info;
    Flatten(*json, info);
    if (const std::optional<std::string_view> missing = MissingKey(info)) {
        D::Error("[Entrance] OnEntranceAck the answer lacks {0}!", *missing);
        throw Cancelled();
    }
    EntranceState& state = State();
    state.Info = std::move(info);
    // Cleared even if the new answer has no SDK settings, so that keys of the previous answer do
    // not linger.
    state.SdkInfo.clear();
    state.RawJson = body;

    // Reads the table stored just above, so it has to follow the move. SDK settings that are not a
    // JSON object are passed over without refusing the answer.
    const std::string sdkConfig = GetEntranceText(EntranceKey::SdkConfig);
    if (!sdkConfig.empty()) {
        if (const std::optional<Json> config = Json::TryParse(sdkConfig); config && config->IsObject()) {
            Flatten(*config, state.SdkInfo);
        }
    }
    // Fired last, so that handlers reading the entrance settings see the new ones.
    EventMgr::I().FireEvent(nullptr, TEventReconnectSuccess{});
}

void Entrance::OnNameAck(const std::string& reply)
{
    D::I().Log("[Entrance] RequestWeb: {0}", LoggedText(reply));
    const std::optional<Json> json = Json::TryParse(reply);
    if (!json || !json->IsObject()) {
        D::Error("[Entrance] OnNameAck json format error!");
        throw Cancelled();
    }
    const std::string host = json->Get("host").StringOr("");
    if (host.empty()) {
        D::Error("[Entrance] OnNameAck host not found!");
        throw Cancelled();
    }
    // Reached only with a non-empty host; after a bad reply the previous host stays in use.
    AppInfos::EntranceHost = host;
}

Task<std::optional<std::string>> Entrance::RequestWeb(std::string address)
{
    D::I().Log("[Entrance] RequestWeb: {0}", address);
    const Stopwatch watch = Stopwatch::StartNew();
    // The address is copied into the request, because HostOf still needs it after the request has
    // been moved away.
    HttpRequest request{.Url = address, .Timeout = TimeSpan::FromSeconds(15)};
    const HttpResponse response = co_await Http::SendAsync(std::move(request));
    // A successful status with an empty body counts as a failure, so a returned text is one the
    // caller can go on to parse.
    const bool isSuccess = response.IsSuccess() && !response.Body.empty();
    // Failed requests are recorded too, with a total time of 0. The -1 values stand for phases
    // that are not measured here.
    SDKStatistics::TraceClientHttpRequest(
        "http", "http", HostOf(address), 0, "", "GET", response.StatusCode, response.Error, "",
        isSuccess ? static_cast<int>(watch.ElapsedMilliseconds()) : 0, -1, -1, -1, -1);
    if (isSuccess) {
        co_return response.Text();
    }
    D::Error("WebReq Error:{0}", response.Error.empty() ? std::to_string(response.StatusCode) : response.Error);
    // The pause comes before the empty result, so a caller that retries straight away does not
    // send requests in a tight loop.
    co_await Delay(1);
    co_return std::nullopt;
}

// Forgets the answer only. The installed patch name in the preferences and the host set by
// OnNameAck stay as they are.
void Entrance::Reset()
{
    State() = EntranceState();
}

} // namespace QEL
