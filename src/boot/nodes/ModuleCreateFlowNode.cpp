#include "boot/nodes/ModuleCreateFlowNode.h"

#include "actors/acts/ActMgr.h"
#include "core/app/GameApp.h"
#include "core/module/ModuleMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "script/settings/CacheSystemConfig.h"

namespace Q7::ScriptCore::BootFlow {

ActorCacheConfig ModuleCreateFlowNode::CacheLimits()
{
    // Defaults, not a failed start: every start of an install without the settings would fail the same way, and the
    // restart prompt would lead back into it for good.
    const CacheSystemConfig& cache = QEL::SingletonConfig<CacheSystemConfig>::OrDefaults();
    return {.ActorTypeMaxCount = cache.ActorTypeMaxCount,
            .ActorElementMaxCount = cache.ActorElementMaxCount,
            .ActiveActorTypeMaxCount = cache.ActiveActorTypeMaxCount,
            .ActiveActorElementMaxCount = cache.ActiveActorElementMaxCount};
}

engine::Task<FlowCode> ModuleCreateFlowNode::OnStart(base::Ptr<FlowContext> /*context*/, std::any /*args*/)
{
    // Its later services start a frame on; nothing here waits for them.
    QEL::GameApp::I()->Init();
    ActorMgr::Init(CacheLimits());
    ActMgr::Init();
    co_await QEL::ModuleMgr::I().InvokeAssemblyModuleRegister();
    co_return FlowCode::Success;
}

} // namespace Q7::ScriptCore::BootFlow
