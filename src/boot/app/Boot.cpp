/*
 * Starts the client and passes the engine's callbacks on to the services behind it. Awake connects
 * the layers through hooks and then starts the boot flow, whose nodes do the actual work. Restart
 * and ReConnect run other flows through the same FlowMgr. The functions at the end list the
 * framework modules and start or stop services, and leave the timing to their callers.
 */
#include "boot/app/Boot.h"
#include "boot/gm/ConsoleCmd.h"
#include "core/frame/CoroutineMgr.h"
#include "devtools/console/DebugConsoleMain.h"
#include "game/city/scene/CityMgr.h"
#include "online/analytics/KinesisAnalytics.h"
#include "script/settings/DebugSetup.h"
#include "script/tips/MessageMgrEx.h"

#include "assets/R.h"
#include "base/object/Immortal.h"
#include "boot/app/FlowControllers.h"
#include "boot/flow/FlowMgr.h"
#include "boot/nodes/AssetUpdateFlowNode.h"
#include "config/store/AutoRelease.h"
#include "config/store/ConfigUtil.h"
#include "core/events/EventMgr.h"
#include "core/frame/ThreadMgr.h"
#include "core/localization/LocalizationMgr.h"
#include "core/log/D.h"
#include "core/scene/GameSceneMgr.h"
#include "core/settings/ClientSettings.h"
#include "engine/loop/Time.h"
#include "engine/scene/SceneManager.h"
#include "net/connection/GameServer.h"
#include "net/connection/NetMgr.h"
#include "net/events/NetEventMgr.h"
#include "net/events/ReconnectManager.h"
#include "net/messages/MessageMgr.h"
#include "net/time/GameTime.h"
#include "online/entrance/Entrance.h"
#include "online/files/FileServerUtility.h"
#include "online/handler/SDKHandler.h"
#include "online/login/LLogin.h"
#include "online/platform/PlatformInfo.h"
#include "online/remotelog/RemoteLog.h"
#include "protocol/messages/wmap.h"
#include "script/common/SDKInfoProvider.h"
#include "script/startup/CommonUIProxy.h"
#include "ui/input/InputMgr.h"
#include "ui/root/UIRootMgr.h"
#include "ui/window/WndMgr.h"

namespace Q7::ScriptCore {

using base::Ref;
using namespace BootFlow;

// The cast gives null when the current app is not a Boot, so the result has to be checked where
// that can happen.
Ref<Boot> Boot::I()
{
    const Ref<GameApp> app = GameApp::I();
    return Ref<Boot>(dynamic_cast<Boot*>(app.Get()));
}

void Boot::Awake()
{
    QEL::D::I().Log("Boot start: {0}s", engine::Time::RealTime());
    engine::SceneManager::KeepAcrossLoads(GetNode());
    // Has to come before the flow: it sets FlowMgr::OnNodeReport, and reports from nodes that
    // finished earlier would not be logged.
    AwakeHook();
    FlowMgr::FlowRunWithRestart(BootFlowController::FlowName, BootFlowController::Nodes());
}

void Boot::OnFrameBegin()
{
    QEL::SDKHandler::I().OnUpdate();
}

void Boot::OnFrameEnd()
{
    Cfg::AutoRelease::Update();
}

void Boot::OnPauseChanged(bool paused)
{
    QEL::RemoteLog::OnApplicationPause(paused);
}

int64_t Boot::DurationSinceLastAppPause() const
{
    return QEL::GameTime::I().DurationSinceLastAppPause();
}

// The patch check is not made once a forced update is found.
bool Boot::NeedsUpdate() const
{
    return QEL::Entrance::NeedForceUpdate() || QEL::Entrance::NeedPatchUpdate();
}

void Boot::AwakeHook()
{
    // Returns true for PositionNtf alone. It compares the addresses of the type objects, so no
    // text is compared per message.
    QEL::MessageMgr::LogMessageHandler = [](const cspb::IMessage& message, std::string_view) {
        return &message.Type() == &cspb::PositionNtf::kType;
    };
    QEL::LocalizationMgr::I18NLoadHook = [](const std::string& name) { return Cfg::ConfigUtil::LoadLanguage(name); };
    // Reads the flag at each call, so the three hooks that share it notice a console that is set
    // up later.
    const auto hasConsole = [] { return DebugConosle::DebugConsoleMain::HasSetup.load(); };
    QEL::CoroutineMgr::NeedRecordStackTrace = hasConsole;
    MessageMgrEx::HasDebugConsole = hasConsole;
    QEL::KinesisAnalyticsLogger::HasDebugConsole = hasConsole;
    // Two hooks lead to the same commands. This one looks up the console itself and does nothing
    // while there is none; the one below is handed its console.
    ScriptGame::City::CityMgr::RegisterConsoleCommands = [] {
        if (DebugConsoleSetup::I) {
            ConsoleCmd::Register(*DebugConsoleSetup::I);
        }
    };
    DebugConsoleSetup::RegisterCommands = [](DebugConosle::DebugConsoleMain& console) {
        ConsoleCmd::Register(console);
    };
    // The SDK layer keeps asking the provider until exit, so there is one for the process.
    base::Ptr<Q7::ScriptCore::SDKInfoProvider>& provider = base::Immortal<base::Ptr<Q7::ScriptCore::SDKInfoProvider>>();
    // If AwakeHook runs again, it finds the provider of the first run and keeps it, whereas the UI
    // proxy is created anew each time.
    if (!provider) {
        provider = base::New<Q7::ScriptCore::SDKInfoProvider>();
    }
    SetSDKInfoProvider(provider);
    SetUIProxy(base::New<CommonUIProxy>());
    if (const std::string& key = QEL::ClientSettings::Current().ServerPublicKey; !key.empty()) {
        QEL::GameServer::SetServerKey(key);
    }
    // The lambda captures nothing, so it does not depend on this Boot staying alive.
    FlowMgr::OnNodeReport = [](const FlowNodeReport& report) {
        QEL::RemoteLog::LoadingTime(report.ControllerName, report.Flow, report.Session, report.Code, report.UseTime,
                                    report.AllTime);
    };
}

void Boot::Restart()
{
    // Chooses the flow by how far the start got: until the asset update has succeeded the boot
    // flow runs again, afterwards the restart flow takes over.
    if (!AssetUpdateFlowNode::HasSucceeded()) {
        // No module exists yet, so there is nothing to log out of; the boot nodes skip what they finished.
        FlowMgr::FlowRunWithRestart(BootFlowController::FlowName, BootFlowController::Nodes());
        return;
    }
    FlowMgr::FlowRunWithRestart(RestartFlowController::FlowName, RestartFlowController::Nodes());
}

void Boot::ReConnect()
{
    // Unlike Restart, this uses FlowRun and hands over OnFinished, so ReconnectFlowController
    // deals with the outcome itself.
    FlowMgr::FlowRun(ReconnectFlowController::FlowName, ReconnectFlowController::Nodes(),
                     &ReconnectFlowController::OnFinished);
}

// The pointers lead to singletons, so the caller must not delete them. The order is part of the
// result, from ThreadMgr to ReconnectManager; keep it in mind when adding a module.
std::vector<QEL::IModule*> Boot::FrameworkModules()
{
    return {
        &QEL::ThreadMgr::I(),         &QEL::EventMgr::I(), &QEL::NetMgr::I(),     &QEL::UI::UIRootMgr::I(),
        &QEL::GameSceneMgr::I(),      &QEL::InputMgr::I(), &QEL::GameServer::I(), &QEL::PlatformInfo::I(),
        &QEL::FileServerUtility::I(), &QEL::LLogin::I(),   &QEL::GameTime::I(),   &QEL::NetEventMgr::I(),
        &QEL::ReconnectManager::I(),
    };
}

void Boot::StartServices()
{
    // AwakeHook sets the provider, so it must have run for the extra SDKs to start. Without a
    // provider they are skipped and the windows still start.
    if (SDKInfoProvider()) {
        QEL::SDKHandler::I().InitExtraSDK(*SDKInfoProvider());
    }
    QEL::UI::WndMgr::Init();
}

// Undoes the last step of StartServices. The extra SDKs have no matching stop here.
void Boot::StopWindows()
{
    QEL::UI::WndMgr::DeInit();
}

// Kept apart from StopWindows, so the caller decides when the resources go in relation to the
// windows.
void Boot::StopResources()
{
    QEL::R::DeInit();
}

} // namespace Q7::ScriptCore
