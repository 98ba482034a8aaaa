#include "boot/nodes/ModuleCreateFlowNode.h"

#include "actors/actor/ActorMgr.h"
#include "actors/acts/ActMgr.h"
#include "core/app/GameApp.h"
#include "core/module/ModuleMgr.h"

namespace Q7::ScriptCore::BootFlow {

engine::Task<FlowCode> ModuleCreateFlowNode::OnStart(base::Ptr<FlowContext> /*context*/, std::any /*args*/)
{
    // Its later services start a frame on; nothing here waits for them.
    QEL::GameApp::I()->Init();
    // TODO(feature): the actor caches' limits from the cache-system settings; until then their defaults.
    ActorMgr::Init(ActorCacheConfig{});
    ActMgr::Init();
    co_await QEL::ModuleMgr::I().InvokeAssemblyModuleRegister();
    co_return FlowCode::Success;
}

} // namespace Q7::ScriptCore::BootFlow
