#include "support/online/OnlineTest.h"

#include "base/text/Parse.h"
#include "core/module/ModuleMgr.h"
#include "core/settings/ClientSettings.h"
#include "engine/http/Http.h"
#include "engine/java/Java.h"
#include "engine/platform/Preferences.h"
#include "online/Bootstrap.h"
#include "online/analytics/DefaultKinesisProcessor.h"
#include "online/analytics/KinesisAnalytics.h"
#include "online/analytics/SDKAnalytics.h"
#include "online/analytics/SDKStatistics.h"
#include "online/entrance/Entrance.h"
#include "online/handler/SDKHandler.h"
#include "online/platform/AppInfos.h"
#include "online/platform/PlatformInfo.h"
#include "online/remotelog/RemoteLog.h"
#include "online/share/SDKShare.h"
#include "protocol/RegisterTypes.h"
#include "protocol/analytics/RecordTables.h"
#include "sandbox/ClientSettingsFor.h"
#include "sandbox/http/HttpHost.h"
#include "sdk/android/DesktopAndroid.h"
#include "sdk/android/ForegroundChangeTool.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/util/LogUtil.h"
#include "support/base/KeptState.h"

#include <algorithm>
#include <stdexcept>

namespace test {

using namespace QEL;

namespace {

// The analytics' debugging and its console, which tests turn on.
[[maybe_unused]] const bool kDebugAnalyticsKept =
    KeepValueForEachTest(AppInfos::DebugAnalytics) && KeepValueForEachTest(KinesisAnalyticsLogger::HasDebugConsole);

} // namespace

OnlineTest::OnlineTest() : Channel(ZUB::DesktopAndroid::Install())
{
    cspb::RegisterTypes();
    ClientSettings::Apply(sandbox::ClientSettingsFor(Sandbox));
    ZUB::ForegroundChangeTool::BootstrapInit();
    ZUB::LogUtil::SetInternalLogEnable(true);
    BootstrapOnline();
    ModuleMgr::I().Register(PlatformInfo::I());
}

void OnlineTest::StartSdk()
{
    const Task<> start = SDKHandler::I().InitBasicSDK();
    Await(start);
    SettleRequests();
    if (!ZUB::V3SDKManager::Instance().isInit) {
        throw std::runtime_error("the SDK has not started");
    }
    PumpUntil([] { return SDKStatistics::Inited(); });
    WaitForQuietStream();
}

void OnlineTest::WaitForQuietStream()
{
    PumpUntil([] { return RemoteLog::QueuedCount() == 0 && !RemoteLog::IsSending(); });
    RunUntil([&] {
        SettleRequests();
        const std::shared_ptr<DefaultKinesisProcessor> processor = KinesisAnalytics::Processor();
        return !processor || (processor->CachedDataNum() == 0 && processor->RunningRequestNum() == 0);
    });
}

void OnlineTest::SettleRequests()
{
    do {
        PumpUntil([] { return Http::PendingCount() == 0; });
        Java::Flush();
        Step(0);
    } while (Http::PendingCount() > 0);
}

std::vector<std::string> OnlineTest::Requests() const
{
    std::vector<std::string> lines;
    for (const sandbox::Request& request : Sandbox.Http().Journal()) {
        lines.push_back(request.Method + " " + request.Path);
    }
    return lines;
}

sandbox::RecordStreamService& OnlineTest::Stream() const
{
    return Sandbox.Get<sandbox::RecordStreamService>();
}

std::vector<sandbox::RecordStreamService::Record> OnlineTest::NumberedRecords() const
{
    std::vector<sandbox::RecordStreamService::Record> records = Stream().Records();
    // The partition key begins with the record's number, which is below 10000 in a test.
    std::ranges::stable_sort(records, {}, [](const sandbox::RecordStreamService::Record& record) {
        return base::ParseOr<int>(record.PartitionKey.substr(0, 4), 0);
    });
    return records;
}

std::string OnlineTest::EventNameOf(const cspb::MessageType& type)
{
    return RecordEventName(type);
}

void OnlineTest::TearDown()
{
    EndOnlineServices(*this);
    NetTest::TearDown();
}

void EndOnlineServices(EngineTest& test)
{
    RemoteLog::Stop();
    // What the remote log still holds, and the texts that it has seen, are not the next test's. What still waits is
    // dropped before the worker is waited for: a test that logged thousands of errors would otherwise wait for every
    // one of them to reach the stream, longer than the hang limit on a busy machine, and leave the worker sending to
    // its sandbox's closed port in the next test.
    RemoteLog::Forget();
    test.PumpUntil([] { return !RemoteLog::IsSending(); });
    RemoteLog::Forget();
    Java::Flush();
    ZUB::V3SDKManager::Instance().Shutdown();
    Preferences::Save();
    KinesisAnalytics::Reset();
    Analytics::Proxy::Reset();
    Share::Proxy::Reset();
    Entrance::Reset();
    Java::Reset();
}

} // namespace test
