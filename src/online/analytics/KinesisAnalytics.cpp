/*
 * Starts and stops the delivery of analytics records to the record stream. Init checks the
 * settings and launches Start, which makes the credentials and client on a worker, then publishes
 * them with the processor and registers the per-second update. The accessors hand out shared_ptr
 * copies taken under the state's mutex, so an object in use outlives a Reset. The rest recognises
 * the log lines of this machinery itself, by a per-thread counter, by marks in the text or by the
 * file's name.
 */
#include "online/analytics/KinesisAnalytics.h"

#include "base/object/Immortal.h"
#include "base/text/Strings.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/log/D.h"
#include "core/sdkhost/SDKMgr.h"
#include "engine/tasks/ThreadPool.h"
#include "online/analytics/DefaultKinesisProcessor.h"
#include "online/analytics/IdentityPoolCredentials.h"
#include "online/analytics/RecordStreamClient.h"
#include "online/platform/AppInfos.h"
#include "online/settings/SDKConfig.h"

#include <mutex>
#include <optional>

namespace QEL {
namespace {

constexpr int kClientRetries = 5;
constexpr std::string_view kUpdateKey = "KinesisCachedRecordUpdate";

// Mutex guards the three pointers, which any thread may fetch. Starting and Generation are also
// read without it and rely on being used on the main thread.
struct StreamState
{
    std::mutex Mutex;
    std::shared_ptr<IdentityPoolCredentials> Credentials;
    std::shared_ptr<RecordStreamClient> Client;
    std::shared_ptr<DefaultKinesisProcessor> Processor;
    bool Starting = false;
    /// Counts the resets, so that a start that a reset overtook changes nothing.
    int Generation = 0;
};

// Never destroyed: records still come from other threads while the process ends, and the last owner of the
// processor or the client would free it under them.
StreamState& State()
{
    return Immortal<StreamState>();
}

struct Regions
{
    std::string Pool;
    std::string Stream;
};

/// The identity pool's region and the stream's; nothing, after an error, for a malformed setting.
std::optional<Regions> SplitRegion(const std::string& region)
{
    // One region serves both: "a" gives pool "a" and stream "a". "a;b" gives pool "a" and stream
    // "b", and "a;b;c" is malformed.
    if (!Contains(region, ";")) {
        return Regions{region, region};
    }
    const std::vector<std::string> regions = Split(region, ';');
    if (regions.size() != 2) {
        D::Error("[KinesisAnalytics] regs == null || regs.Length != 2!");
        return std::nullopt;
    }
    return Regions{regions[0], regions[1]};
}

// The strings are taken by value because the coroutine goes on after Init, and the strings it
// read, are gone.
Task<> Start(std::string region, std::string poolId, std::string endpoint)
{
    const int generation = State().Generation;
    // The client is made on a worker and handed over here, so that only the main thread changes the state.
    struct Made
    {
        std::optional<Regions> Split;
        std::shared_ptr<IdentityPoolCredentials> Credentials;
        std::shared_ptr<RecordStreamClient> Client;
    };
    // A malformed region or no address makes no client; the processor then drops each record that it is handed,
    // once the record has its id.
    const Made made = co_await RunOnThreadPool([=]() {
        const std::optional<Regions> regions = SplitRegion(region);
        if (!regions || endpoint.empty()) {
            // The regions are kept even without a client, so a missing address still leaves them
            // published below.
            return Made{.Split = regions};
        }
        auto credentials = std::make_shared<IdentityPoolCredentials>(endpoint, poolId, regions->Pool);
        return Made{regions, credentials,
                    std::make_shared<RecordStreamClient>(credentials, regions->Stream, kClientRetries)};
    });
    // If Reset and a second Init come while the worker runs, the first start holds generation 0
    // and finds 1. It leaves before touching Starting, which by then belongs to the second start.
    if (generation != State().Generation) {
        co_return;
    }
    State().Starting = false;
    if (made.Split) {
        KinesisAnalytics::KinesisCognitoIdentityRegion = made.Split->Pool;
        KinesisAnalytics::KinesisRegion = made.Split->Stream;
        KinesisAnalytics::KinesisPoolId = poolId;
    }
    // Made before the lock is taken, since its constructor reads the cache folder and other
    // threads would wait for that in the accessors.
    auto processor = std::make_shared<DefaultKinesisProcessor>();
    {
        const std::scoped_lock lock(State().Mutex);
        State().Credentials = made.Credentials;
        State().Client = made.Client;
        State().Processor = std::move(processor);
    }
    D::I().Log("Kinesis Init Result : {0}", made.Client != nullptr);
    FrameUpdateRegistry::I().RegisterPerSecondUpdate(std::string(kUpdateKey),
                                                     &KinesisAnalytics::KinesisCachedRecordUpdate);
}

} // namespace

void KinesisAnalytics::Init()
{
    // A processor alone is enough to stop here, so a start that ended without a client is not
    // repeated until Reset.
    if (KinesisClient() || Processor() || State().Starting) {
        return;
    }
    if (!SDKMgr::Root()) {
        D::Error("InitKinesis null == SDKMgr.Root");
        return;
    }
    const std::string region = SDKConfig::KinesisConfig::Region();
    const std::string poolId = SDKConfig::KinesisConfig::PoolId();
    if (region.empty() || poolId.empty()) {
        // With both settings empty the text becomes "Region, PoolId"; with one, just its name.
        std::string missing = region.empty() ? "Region" : "";
        if (poolId.empty()) {
            missing += missing.empty() ? "PoolId" : ", PoolId";
        }
        D::Error("Some Param is Null! {0}", missing);
        return;
    }
    // Tested after the settings, so missing ones are reported even when this analytics is switched
    // off.
    if (!SDKConfig::UseKinesisAnalytics) {
        return;
    }
    // Raised before the launch, so that a further Init finds it while the client is still being
    // made.
    State().Starting = true;
    Start(region, poolId, SDKConfig::KinesisConfig::Endpoint());
}

// Null until a start has ended, and also after one that could make no client.
std::shared_ptr<RecordStreamClient> KinesisAnalytics::KinesisClient()
{
    const std::scoped_lock lock(State().Mutex);
    return State().Client;
}

std::shared_ptr<IdentityPoolCredentials> KinesisAnalytics::KinesisCredentials()
{
    const std::scoped_lock lock(State().Mutex);
    return State().Credentials;
}

std::shared_ptr<DefaultKinesisProcessor> KinesisAnalytics::Processor()
{
    const std::scoped_lock lock(State().Mutex);
    return State().Processor;
}

void KinesisAnalytics::KinesisCachedRecordUpdate(float /*unused*/)
{
    // The local copy keeps the processor alive through the update, which runs without the state's
    // mutex.
    if (const std::shared_ptr<DefaultKinesisProcessor> processor = Processor()) {
        processor->UpdatePerSec();
    }
}

void KinesisAnalytics::Reset()
{
    FrameUpdateRegistry::I().UnregisterPerSecondUpdate(std::string(kUpdateKey));
    const std::scoped_lock lock(State().Mutex);
    State().Credentials.reset();
    State().Client.reset();
    State().Processor.reset();
    State().Starting = false;
    // Makes a start that is still waiting for its worker find another generation and give up.
    ++State().Generation;
}

namespace {

// A count and not a flag, so that scopes may nest: with two open, closing the inner one leaves 1
// and IsRunning stays true. It covers its own thread only; work handed to another thread needs its
// own OwnWork there.
thread_local int t_OwnWork = 0;

} // namespace

KinesisAnalytics::OwnWork::OwnWork()
{
    ++t_OwnWork;
}

KinesisAnalytics::OwnWork::~OwnWork()
{
    --t_OwnWork;
}

bool KinesisAnalytics::OwnWork::IsRunning()
{
    return t_OwnWork > 0;
}

bool KinesisAnalytics::IsOwnLogLine(std::string_view text, std::string_view file)
{
    if (OwnWork::IsRunning()) {
        return true;
    }
    for (std::string_view mark : LogMarks) {
        if (Contains(text, mark)) {
            return true;
        }
    }
    for (std::string_view own : {"KinesisAnalytics.cpp", "DefaultKinesisProcessor.cpp", "BatchKinesisProcessor.cpp",
                                 "RecordStreamClient.cpp"}) {
        // Only the end of the path is compared, so the folder in front of the name does not
        // matter.
        if (file.ends_with(own)) {
            return true;
        }
    }
    return false;
}

KinesisAnalyticsLogger* KinesisAnalyticsLogger::I()
{
    static KinesisAnalyticsLogger logger;
    // Decided anew at each call, so callers must test for null and should fetch the logger each
    // time.
    return AppInfos::DebugAnalytics && HasDebugConsole && HasDebugConsole() ? &logger : nullptr;
}

void KinesisAnalyticsLogger::Log(std::string_view info) const
{
    D::I().Log("{0}", info);
}

} // namespace QEL
