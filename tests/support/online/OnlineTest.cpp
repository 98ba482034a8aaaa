#include "support/online/OnlineTest.h"

#include "core/module/ModuleMgr.h"
#include "core/settings/ClientSettings.h"
#include "engine/http/Http.h"
#include "engine/java/Java.h"
#include "engine/platform/Preferences.h"
#include "online/analytics/KinesisAnalytics.h"
#include "online/analytics/SDKAnalytics.h"
#include "online/analytics/SDKStatistics.h"
#include "online/entrance/Entrance.h"
#include "online/handler/SDKHandler.h"
#include "online/platform/PlatformInfo.h"
#include "online/remotelog/RemoteLog.h"
#include "protocol/RegisterTypes.h"
#include "protocol/analytics/RecordTables.h"
#include "sandbox/ClientSettingsFor.h"
#include "sandbox/http/HttpHost.h"
#include "sdk/android/DesktopAndroid.h"
#include "sdk/android/ForegroundChangeTool.h"
#include "sdk/hub/V3SDKManager.h"
#include "sdk/util/LogUtil.h"

#include <stdexcept>

namespace test {

using namespace QEL;

OnlineTest::OnlineTest() : Channel(ZUB::DesktopAndroid::Install())
{
    cspb::RegisterTypes();
    ClientSettings::Apply(sandbox::ClientSettingsFor(Sandbox));
    ZUB::ForegroundChangeTool::BootstrapInit();
    ZUB::LogUtil::SetInternalLogEnable(true);
    SDKAnalytics::Bootstrap();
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

std::string OnlineTest::EventNameOf(const cspb::MessageType& type)
{
    return RecordEventName(type);
}

void OnlineTest::TearDown()
{
    RemoteLog::Stop();
    Java::Flush();
    ZUB::V3SDKManager::Instance().Shutdown();
    Preferences::Save();
    KinesisAnalytics::Reset();
    Analytics::Proxy::Reset();
    Entrance::Reset();
    Java::Reset();
    NetTest::TearDown();
}

} // namespace test
