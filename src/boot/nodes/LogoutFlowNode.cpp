#include "boot/nodes/LogoutFlowNode.h"

#include "actors/actor/ActorMgr.h"
#include "actors/acts/ActMgr.h"
#include "assets/R.h"
#include "core/app/GameApp.h"
#include "core/module/ModuleMgr.h"
#include "core/scene/GameSceneMgr.h"

namespace Q7::ScriptCore::BootFlow {

namespace {

constexpr const char* kLogoutScene = "QEL_Logout";

} // namespace

engine::Task<FlowCode> LogoutFlowNode::OnStart(base::Ptr<FlowContext> /*context*/, std::any /*args*/)
{
    ActMgr::DeInit();
    ActorMgr::DeInit();
    QEL::ModuleMgr::I().CleanAll();
    QEL::GameApp::I()->DeInit();
    // The root's shutdown emptied the asset table, and nothing after this node would load without it.
    co_await QEL::R::Init();
    co_await QEL::GameSceneMgr::I().LoadScene(kLogoutScene, true);
    co_return FlowCode::Success;
}

} // namespace Q7::ScriptCore::BootFlow
