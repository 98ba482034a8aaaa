#pragma once

#include "base/containers/OrderedMap.h"
#include "engine/http/HttpRequest.h"
#include "engine/tasks/Task.h"
#include "online/Fwd.h"

#include <optional>
#include <string>
#include <string_view>

namespace QEL {

/// The keys of the entrance's answer that the client names.
struct EntranceKey
{
    static constexpr std::string_view CDNUrl = "cdn_url";
    static constexpr std::string_view ResourceVersion = "res_version";
    static constexpr std::string_view FlagDebug = "flag_debug";
    static constexpr std::string_view errorCode = "error_code";
    static constexpr std::string_view errorMsg = "error_msg";
    static constexpr std::string_view MinCompatibleVersion = "min_compatible_version";
    static constexpr std::string_view RemoteDynamicResVersion = "remote_dyn_res_version";
    static constexpr std::string_view BattleReportCDNUrl = "battle_report_cdn_url";
    static constexpr std::string_view SDKCfgLogControllerSetting = "log_controller_setting";
    static constexpr std::string_view GateAddr = "gate_addr";
    static constexpr std::string_view ClientIp = "client_ip";
    static constexpr std::string_view IsoCode = "iso_code";
    static constexpr std::string_view MaintenanceEnd = "mt_end_at_ts";
    static constexpr std::string_view SdkConfig = "sdk_config";
};

/// What the back end tells the client before it meets a game server: the gateway, the content server and the patch,
/// the lowest version that may play, maintenance and refusals. It keeps the last accepted answer as two flat tables of
/// texts, one per process. Main thread only.
///
///     const bool arrived = co_await Entrance::EntranceReq();
///     if (Entrance::GetEntranceInfo(EntranceKey::errorCode)) { ... }  // refused
///     if (Entrance::NeedForceUpdate()) { ... }
class Entrance
{
public:
    using Table = OrderedMap<std::string, std::string>;

    /// One attempt, through the game-services SDK, after its basic start-up. True when the answer arrived and was
    /// accepted; a failed attempt leaves the tables as they were. No time-out of its own beyond the SDK's request, and
    /// the deadline, which ends that request as a failure.
    static Task<bool> EntranceReq(std::optional<HttpDeadline> deadline = std::nullopt);

    /// Nothing when the key is absent. With `isSdkCfg`, from the members of "sdk_config".
    static std::optional<std::string> GetEntranceInfo(std::string_view key, bool isSdkCfg = false);
    /// The same, with an absent key as empty text.
    static std::string GetEntranceText(std::string_view key, bool isSdkCfg = false);

    /// Whether the app is older than "min_compatible_version". False, after an error, when that is missing. Throws
    /// std::invalid_argument "Illegal version string." for a malformed version.
    static bool NeedForceUpdate();
    /// Whether the installed patch differs from the remote one; false unless resources come from remote bundles.
    static bool NeedPatchUpdate();
    /// "flag_debug" while the debug patch is chosen, else "res_version".
    static std::optional<std::string> GetPatchName();

    /// The preference "InstalledPatchName": the patch that the asset update installed or found up to date.
    static std::string InstalledPatchName();
    static void SetInstalledPatchName(const std::string& name);

    /// "client_ip", or else the device's local network address.
    static std::string ClientIP();
    /// "client_id=q7:" and the version.
    static std::string ClientID();
    static std::string BundleID();
    /// The body of the last answer as it came; empty before the first.
    static const std::string& RawEntranceJson();

    /// Takes an answer. Throws `Cancelled` for one that is no JSON object, or that names no gateway, or no content
    /// server for the patch that it asks for, unless it refuses the client or announces a maintenance; that leaves
    /// the tables and the raw body of the last answer as they were. The log shows the body as escaped text, cut short.
    static void OnEntranceAck(const std::string& body);
    /// Takes a name service's answer and keeps its "host" as `AppInfos::EntranceHost`. Throws `Cancelled`
    /// when there is none.
    static void OnNameAck(const std::string& reply);

    /// A plain GET with a time-out of 15 s; nothing when it fails or the body is empty.
    static Task<std::optional<std::string>> RequestWeb(std::string address);

    /// Forgets the answers, as a new process would.
    static void Reset();
};

} // namespace QEL
