#include "boot/app/ClientStart.h"

#include "actors/animation/BakedAnimationDataManager.h"
#include "assets/Install.h"
#include "boot/RegisterTypes.h"
#include "boot/flow/FlowMgr.h"
#include "boot/modules/ModuleRegister.h"
#include "boot/scenes/SceneSwitchFlows.h"
#include "core/log/LogManager.h"
#include "core/module/ModuleMgr.h"
#include "core/scene/GameSceneMgr.h"
#include "core/sdkhost/LoginProxy.h"
#include "core/sdkhost/SDKLogin.h"
#include "engine/http/Http.h"
#include "engine/java/Java.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Lifecycle.h"
#include "game/guide/screen/BlackScreenMgr.h"
#include "map/module/MapModule.h"
#include "net/messages/MessageMgr.h"
#include "online/Bootstrap.h"
#include "online/remotelog/RemoteLog.h"
#include "protocol/RegisterTypes.h"
#include "script/ModuleRegister.h"
#include "script/common/QELImageEx.h"
#include "script/tips/MessageMgrEx.h"
#include "sdk/android/DesktopAndroid.h"
#include "sdk/android/ForegroundChangeTool.h"
#include "sdk/hub/V3SDKManager.h"

namespace Q7::ScriptCore {

using engine::Lifecycle;
using engine::StartupStage;

void PrepareClient()
{
    RegisterClientTypes();
    ModuleRegister::Install();
    ScriptGame::ModuleRegister::Install();
    BootFlow::InstallSceneSwitches();
    // The map engine's start hands the baked-animation index that its configuration names to the actors.
    QEL::Map::MapModule::SetBakedAnimationIndexReader(&BakedAnimationDataManager::Init);

    // The SDK's services hear of the quit as the phone's activity would tell them: the chat then closes its stream.
    Lifecycle::Quitting().Add([] {
        ZUB::V3SDKManager& hub = ZUB::V3SDKManager::Instance();
        hub.FireEvent(ZUB::V3EventType::OnApplicationQuit);
        hub.FireEvent("OnApplicationQuit");
    });
    Lifecycle::OnStartup(StartupStage::BeforeFirstScene).Add([] {
        QEL::AssetSystem::Install();
        QELImageEx::Init();
        // This is no phone: the SDK's Java side is the desktop's stand-in.
        ZUB::DesktopAndroid::Install();
        ZUB::ForegroundChangeTool::BootstrapInit();
        QEL::Login::AMLoginProxy::BootstrapInit();
        QEL::SDKLogin::Bootstrap();
        QEL::BootstrapOnline();
    });
    Lifecycle::OnStartup(StartupStage::AfterFirstScene).Add([] {
        cspb::RegisterTypes();
        MessageMgrEx::Init();
    });
}

void EndClient()
{
    // What is under way ends unanswered, as the process's end would leave it.
    engine::Http::AbortAll();
    QEL::ModuleMgr::I().CleanAll();
    QEL::MessageMgr::ResetState();
    QEL::RemoteLog::Stop();
    engine::Java::Flush();
    ZUB::V3SDKManager::Instance().Shutdown();
    engine::FrameLoop::Shutdown();
    QEL::LogManager::Shutdown();
}

bool IsCityShown()
{
    const base::Ptr<BootFlow::FlowContext>& flow = BootFlow::FlowMgr::FlowContextOb();
    return flow && flow->Code == BootFlow::FlowCode::Success &&
           QEL::GameSceneMgr::I().CurrentScene().starts_with("Q7_City_") &&
           !ScriptGame::Guide::BlackScreenMgr::I().CurrentWindow();
}

} // namespace Q7::ScriptCore
