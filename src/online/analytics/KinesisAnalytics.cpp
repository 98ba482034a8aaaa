#include "online/analytics/KinesisAnalytics.h"

#include "base/text/Strings.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/log/D.h"
#include "core/sdkhost/SDKMgr.h"
#include "engine/tasks/ThreadPool.h"
#include "online/analytics/DefaultKinesisProcessor.h"
#include "online/analytics/RecordStreamClient.h"
#include "online/platform/AppInfos.h"
#include "online/settings/SDKConfig.h"

#include <mutex>

namespace QEL {
namespace {

constexpr int kClientRetries = 5;
constexpr std::string_view kUpdateKey = "KinesisCachedRecordUpdate";

struct StreamState
{
    std::mutex Mutex;
    std::shared_ptr<RecordStreamClient> Client;
    std::shared_ptr<DefaultKinesisProcessor> Processor;
    bool Starting = false;
};

StreamState& State()
{
    static StreamState state;
    return state;
}

/// Makes the client; false, after an error, for a malformed region.
bool CreateClient(const std::string& region, const std::string& poolId, const std::string& endpoint)
{
    std::string poolRegion = region;
    std::string streamRegion = region;
    if (Contains(region, ";")) {
        const std::vector<std::string> regions = Split(region, ';');
        if (regions.size() != 2) {
            D::Error("[KinesisAnalytics] regs == null || regs.Length != 2!");
            return false;
        }
        poolRegion = regions[0];
        streamRegion = regions[1];
    }
    KinesisAnalytics::KinesisCognitoIdentityRegion = poolRegion;
    KinesisAnalytics::KinesisRegion = streamRegion;
    KinesisAnalytics::KinesisPoolId = poolId;
    // Without an address there is nothing to put into: the records then wait in the cache.
    if (!endpoint.empty()) {
        State().Client =
            std::make_shared<RecordStreamClient>(endpoint, poolId, poolRegion, streamRegion, kClientRetries);
    }
    return true;
}

Task<> Start(std::string region, std::string poolId, std::string endpoint)
{
    const bool created = co_await RunOnThreadPool([=] { return CreateClient(region, poolId, endpoint); });
    State().Starting = false;
    if (!created) {
        co_return;
    }
    auto processor = std::make_shared<DefaultKinesisProcessor>();
    {
        const std::scoped_lock lock(State().Mutex);
        State().Processor = std::move(processor);
    }
    D::I().Log("Kinesis Init Result : {0}", State().Client != nullptr);
    FrameUpdateRegistry::I().RegisterPerSecondUpdate(std::string(kUpdateKey),
                                                     &KinesisAnalytics::KinesisCachedRecordUpdate);
}

} // namespace

void KinesisAnalytics::Init()
{
    if (State().Client || Processor() || State().Starting) {
        return;
    }
    if (!SDKMgr::Root()) {
        D::Error("InitKinesis null == SDKMgr.Root");
        return;
    }
    const std::string region = SDKConfig::KinesisConfig::Region();
    const std::string poolId = SDKConfig::KinesisConfig::PoolId();
    if (region.empty() || poolId.empty()) {
        std::string missing = region.empty() ? "Region" : "";
        if (poolId.empty()) {
            missing += missing.empty() ? "PoolId" : ", PoolId";
        }
        D::Error("Some Param is Null! {0}", missing);
        return;
    }
    if (!SDKConfig::UseKinesisAnalytics) {
        return;
    }
    State().Starting = true;
    Start(region, poolId, SDKConfig::KinesisConfig::Endpoint());
}

const std::shared_ptr<RecordStreamClient>& KinesisAnalytics::KinesisClient()
{
    return State().Client;
}

std::shared_ptr<DefaultKinesisProcessor> KinesisAnalytics::Processor()
{
    const std::scoped_lock lock(State().Mutex);
    return State().Processor;
}

void KinesisAnalytics::KinesisCachedRecordUpdate(float /*unused*/)
{
    if (const std::shared_ptr<DefaultKinesisProcessor> processor = Processor()) {
        processor->UpdatePerSec();
    }
}

void KinesisAnalytics::Reset()
{
    FrameUpdateRegistry::I().UnregisterPerSecondUpdate(std::string(kUpdateKey));
    const std::scoped_lock lock(State().Mutex);
    State().Client.reset();
    State().Processor.reset();
    State().Starting = false;
}

bool KinesisAnalytics::IsOwnLogLine(std::string_view text, std::string_view file)
{
    for (std::string_view mark : LogMarks) {
        if (Contains(text, mark)) {
            return true;
        }
    }
    for (std::string_view own : {"KinesisAnalytics.cpp", "DefaultKinesisProcessor.cpp", "RecordStreamClient.cpp"}) {
        if (file.ends_with(own)) {
            return true;
        }
    }
    return false;
}

KinesisAnalyticsLogger* KinesisAnalyticsLogger::I()
{
    static KinesisAnalyticsLogger logger;
    return AppInfos::DebugAnalytics ? &logger : nullptr;
}

void KinesisAnalyticsLogger::Log(std::string_view info) const
{
    D::I().Log("{0}", info);
}

} // namespace QEL
