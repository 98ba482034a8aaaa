#include "sdk/gateway/EntranceResult.h"

#include "sdk/records/ReadMember.h"

namespace ZUB {
namespace {

BundleSourceItem ReadBundleSource(const Json& json)
{
    BundleSourceItem item;
    ReadMember(json, "name", item.Name);
    ReadMember(json, "update_type", item.UpdateType);
    ReadMember(json, "version", item.Version);
    return item;
}

} // namespace

EntranceResult EntranceResult::FromJson(const Json& json)
{
    EntranceResult result;
    ReadMember(json, "battle_report_cdn_url", result.BattleReportCdnUrl);
    ReadMember(json, "bundle_id", result.BundleId);
    ReadMember(json, "cdn_url", result.CdnUrl);
    ReadMember(json, "channel", result.Channel);
    ReadMember(json, "client_ip", result.ClientIp);
    ReadMember(json, "client_version", result.ClientVersion);
    ReadMember(json, "download_url", result.DownloadUrl);
    ReadMember(json, "flag_debug", result.FlagDebug);
    ReadMember(json, "gate_addr", result.GateAddr);
    ReadMember(json, "hotfix", result.Hotfix);
    ReadMember(json, "iso_code", result.IsoCode);
    ReadMember(json, "min_compatible_version", result.MinCompatibleVersion);
    ReadMember(json, "mt_end_at_ts", result.MtEndAtTs);
    ReadMember(json, "mt_reason", result.MtReason);
    ReadMember(json, "mt_start_at_ts", result.MtStartAtTs);
    ReadMember(json, "now_ts", result.NowTs);
    ReadMember(json, "open_ts", result.OpenTs);
    ReadMember(json, "remote_dyn_res_version", result.RemoteDynResVersion);
    ReadMember(json, "res_version", result.ResVersion);
    ReadMember(json, "sdk_config", result.SdkConfig);
    ReadMember(json, "server_now_ts_millisecond", result.ServerNowTsMillisecond);
    ReadMember(json, "sign", result.Sign);
    if (const Json& sources = json.Get("bundle_source"); !sources.IsNull()) {
        std::vector<BundleSourceItem>& items = result.BundleSource.emplace();
        for (const Json& source : sources.AsArray()) {
            items.push_back(ReadBundleSource(source));
        }
    }
    return result;
}

} // namespace ZUB
