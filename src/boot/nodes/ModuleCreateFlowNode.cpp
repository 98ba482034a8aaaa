#include "boot/nodes/ModuleCreateFlowNode.h"

#include "actors/actor/ActorMgr.h"
#include "actors/acts/ActMgr.h"
#include "core/app/GameApp.h"
#include "core/module/ModuleMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "script/settings/CacheSystemConfig.h"

namespace Q7::ScriptCore::BootFlow {

engine::Task<FlowCode> ModuleCreateFlowNode::OnStart(base::Ptr<FlowContext> /*context*/, std::any /*args*/)
{
    // Its later services start a frame on; nothing here waits for them.
    QEL::GameApp::I()->Init();
    ActorCacheConfig limits;
    if (const base::Ptr<CacheSystemConfig> cache = QEL::SingletonConfig<CacheSystemConfig>::I()) {
        limits = {.ActorTypeMaxCount = cache->ActorTypeMaxCount,
                  .ActorElementMaxCount = cache->ActorElementMaxCount,
                  .ActiveActorTypeMaxCount = cache->ActiveActorTypeMaxCount,
                  .ActiveActorElementMaxCount = cache->ActiveActorElementMaxCount};
    }
    ActorMgr::Init(limits);
    ActMgr::Init();
    co_await QEL::ModuleMgr::I().InvokeAssemblyModuleRegister();
    co_return FlowCode::Success;
}

} // namespace Q7::ScriptCore::BootFlow
