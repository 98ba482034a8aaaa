#pragma once

#include "base/json/Json.h"
#include "sdk/Fwd.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace ZUB {

struct BundleSourceItem
{
    std::string Name;
    int UpdateType = 0;
    std::string Version;
};

/// The gateway's entrance answer.
struct EntranceResult
{
    /// A missing member keeps its default. Throws FormatError for one that does not convert.
    static EntranceResult FromJson(const Json& json);

    std::string BattleReportCdnUrl;
    std::string BundleId;
    std::optional<std::vector<BundleSourceItem>> BundleSource;
    std::string CdnUrl;
    std::string Channel;
    std::string ClientIp;
    std::string ClientVersion;
    std::string DownloadUrl;
    std::string FlagDebug;
    std::string GateAddr;
    int Hotfix = 0;
    std::string IsoCode;
    std::string MinCompatibleVersion;
    /// The maintenance window and its reason.
    int64_t MtStartAtTs = 0;
    int64_t MtEndAtTs = 0;
    std::string MtReason;
    int64_t NowTs = 0;
    int64_t OpenTs = 0;
    std::string RemoteDynResVersion;
    std::string ResVersion;
    std::string SdkConfig;
    int64_t ServerNowTsMillisecond = 0;
    std::string Sign;
};

} // namespace ZUB
