#include "boot/nodes/BootFlowNode.h"

#include "assets/R.h"
#include "base/files/Path.h"
#include "base/text/Strings.h"
#include "boot/app/Boot.h"
#include "boot/app/ProfileFolders.h"
#include "boot/flow/FlowContext.h"
#include "core/log/D.h"
#include "core/log/LogManager.h"
#include "core/settings/ClientSettings.h"
#include "engine/host/Screen.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Folders.h"
#include "engine/tasks/Wait.h"
#include "online/analytics/SDKStatistics.h"
#include "online/platform/AppInfos.h"
#include "script/settings/DebugSetup.h"
#include "script/settings/ModuleSwitch.h"
#include "sdk/device/Foundation.h"
#include "sdk/util/LogUtil.h"
#include "ui/startup/LoginUIProxy.h"

namespace Q7::ScriptCore::BootFlow {

using base::Ref;
using engine::Node;
using engine::Task;

namespace {

/// Whether this run of the engine has begun its log. The node lives in the boot's list as long as the process, while
/// the log is the run's: a next run in the process begins its own, in the folder of its own profile.
bool& LogStarted()
{
    static bool started = [] {
        engine::FrameLoop::On(engine::FramePhase::Shutdown).Add([] { LogStarted() = false; });
        return false;
    }();
    return started;
}

} // namespace

Task<FlowCode> BootFlowNode::OnStart(base::Ptr<FlowContext> context, std::any /*args*/)
{
    // Before anything reads the profile: while its storage fails, the node fails with the reason that the player reads.
    ProfileFolders::OpenPending();
    ZUB::Foundation::SetUdidExceptionEnable(true);
    engine::Screen::SetKeepAwake(true);
    if (!LogStarted() && QEL::AppInfos::IsDebug()) {
        DebugConsoleSetup::Init();
        GmSwitchRegister::Init();
    }
    if (!LogStarted()) {
        InitLogManager();
        RegisterSwitch();
        LogStarted() = true;
    }
    if (!QEL::R::IsInited()) {
        co_await QEL::R::Init();
    }
    if (const Ref<Boot> boot = Boot::I(); boot && boot->Root) {
        co_return FlowCode::Success;
    }
    co_return co_await LoadBootAsset(context);
}

void BootFlowNode::InitLogManager()
{
    QEL::LogAppenderContext context;
    context.Set(QEL::LogAppenderContext::kGameId, QEL::AppInfos::GameCD)
        .Set(QEL::LogAppenderContext::kEnv, base::ToUpper(QEL::AppInfos::Env()))
        .Set(QEL::LogAppenderContext::kLogPath, base::Path::Combine(engine::Folders::Persistent(), "q7/logs"))
        .Set("udp.IP", QEL::ClientSettings::Current().LogCollectorIp)
        .Set("udp.Port", LogCollectorPort);
    QEL::LogManager::Init(context, "file");
}

void BootFlowNode::RegisterSwitch()
{
    // A switch that is on runs its reaction as it is registered; one that is off is applied here too, so that the log
    // starts the way the switches say and not the way `LogManager::Init` left it.
    const auto react = [](SwitchKey key, Action<bool> reaction) {
        ModuleSwitch::RegisterValueChangeCb(key, reaction, true);
        if (!ModuleSwitch::Get(key)) {
            reaction(false);
        }
    };
    react(SwitchKey::LogEnable, [](bool on) { on ? QEL::D::Start() : QEL::D::Stop(); });
    react(SwitchKey::LogConsoleEnable, [](bool on) { QEL::D::ConsoleEnable = on; });
    react(SwitchKey::LogAppenderUdp, [](bool on) { QEL::LogManager::AppenderEnable("udp", on); });
    react(SwitchKey::LogAppenderFile, [](bool on) { QEL::LogManager::AppenderEnable("file", on); });
    react(SwitchKey::LogAppenderS3, [](bool on) { QEL::LogManager::AppenderEnable("s3", on); });
    react(SwitchKey::SDKLogEnable, [](bool on) { ZUB::LogUtil::SetInternalLogEnable(on); });
    react(SwitchKey::SDKAnalyticsDebug, [](bool on) { QEL::AppInfos::DebugAnalytics = on; });
    react(SwitchKey::SDKAnalyticsTestFlag, [](bool on) { QEL::SDKStatistics::SetTestFlagProperty(on ? 1 : 0); });
}

Task<FlowCode> BootFlowNode::LoadBootAsset(base::Ptr<FlowContext> context)
{
    const Ref<Node> root = co_await QEL::R::LoadAsync<Node>(BootAssetPath);
    const Ref<Boot> boot = Boot::I();
    if (!root || !boot) {
        co_return FlowCode::BootAssetLoadFailed;
    }
    root->SetParent(boot->GetNode(), false);
    boot->Root = root;
    co_await engine::NextFrame();
    // The flow goes on while the view fades in: what follows shows nothing until the city's entry, which waits for it.
    context->LoadingViewShown = QEL::UI::LoginUIProxy::ShowLoadingScene(true, true);
    co_return FlowCode::Success;
}

} // namespace Q7::ScriptCore::BootFlow
