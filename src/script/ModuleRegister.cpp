/*
 * Joins the script library's managers to the module system in two stages: Install gives ModuleMgr
 * a coroutine under a name, and that coroutine, when run, passes pool limits to the effects and
 * registers the managers.
 */
#include "script/ModuleRegister.h"

#include "actors/effects/EffectManager.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/module/ModuleMgr.h"
#include "core/singleton/SingletonConfig.h"
#include "engine/tasks/Wait.h"
#include "script/camera/CameraMgr.h"
#include "script/settings/CacheSystemConfig.h"
#include "script/trees/BehaviorTreeMgr.h"

namespace Q7::ScriptCore::ModuleRegister {

void Install()
{
    ModuleMgr::I().AddRegistrar("Q7.ScriptCore.ModuleRegister", "RegisterModuleCore", &RegisterModuleCore);
}

Task<bool> RegisterModuleCore()
{
    // Without a cache config no limits are passed, and the registration below still goes ahead.
    if (const Ptr<CacheSystemConfig> cache = SingletonConfig<CacheSystemConfig>::I()) {
        EffectManager::I().SetPoolLimits(cache->EffectTypeMaxCount, cache->EffectElementMaxCount);
    }
    ModuleMgr& modules = ModuleMgr::I();
    modules.Register(EffectManager::I(), true);
    modules.Register(CameraMgr::I(), true);
    modules.Register(FrameUpdateRegistry::I(), true);
    modules.Register(BehaviorTreeMgr::I(), true);
    co_await NextFrame();
    co_return true;
}

} // namespace Q7::ScriptCore::ModuleRegister
