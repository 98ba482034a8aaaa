/*
 * Runs the core module registration from a scripted ModuleConfig to the finished managers. The
 * config names the function to call, ModuleRegister::Install comes before the invocation, and
 * ModuleMgr returns a task that has to be awaited. Both tests share process-wide singletons and
 * therefore finish with CleanAll.
 */
#include "script/ModuleRegister.h"
#include "actors/effects/EffectManager.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/module/ModuleMgr.h"
#include "script/camera/CameraMgr.h"
#include "script/settings/CacheSystemConfig.h"
#include "script/trees/BehaviorTreeMgr.h"
#include "support/script/ScriptTest.h"

#include <gtest/gtest.h>

namespace Q7::ScriptCore {
namespace {

class ModuleRegisterTest : public test::ScriptTest
{};

TEST_F(ModuleRegisterTest, TheCoreRegistersItsManagersActiveAndEndsAFrameLater)
{
    StartScript(R"(
folder: Assets/Q7/Res/Config
ModuleConfig ModuleConfig: {ModuleInitFunc: [[Q7.ScriptCore.ModuleRegister, RegisterModuleCore]]}
)");
    ModuleRegister::Install();
    Task<bool> registering = ModuleMgr::I().InvokeAssemblyModuleRegister();
    // The task must still be pending here; it completes only while Await runs it, so nothing may
    // rely on the managers before that.
    EXPECT_FALSE(registering.IsCompleted());
    EXPECT_TRUE(Await(registering));

    EXPECT_TRUE(ModuleMgr::I().IsRegistered(CameraMgr::I()));
    EXPECT_TRUE(ModuleMgr::I().IsRegistered(FrameUpdateRegistry::I()));
    EXPECT_TRUE(ModuleMgr::I().IsRegistered(BehaviorTreeMgr::I()));
    EXPECT_TRUE(CameraMgr::I().IsActive());
    EXPECT_TRUE(CameraMgr::I().BindCamera());
    ModuleMgr::I().CleanAll();
}

TEST_F(ModuleRegisterTest, TheEffectPoolKeepsWhatTheCacheConfigurationAllows)
{
    StartScript(R"(
folder: Assets/Q7/Res/Config
ModuleConfig ModuleConfig: {ModuleInitFunc: [[Q7.ScriptCore.ModuleRegister, RegisterModuleCore]]}
folder: Assets/Q7/Res/Effect
template Puff: {}
template Spark: {}
)");
    const Ptr<CacheSystemConfig> cache = SingletonConfig<CacheSystemConfig>::I();
    ASSERT_TRUE(cache);
    // Room for one effect type with two idle instances. The limits are written before the
    // registration starts, so the pool works with them from its first effect.
    cache->EffectTypeMaxCount = 1;
    cache->EffectElementMaxCount = 2;
    ModuleRegister::Install();
    ASSERT_TRUE(Await(ModuleMgr::I().InvokeAssemblyModuleRegister()));
    EffectManager& effects = EffectManager::I();
    const auto create = [&effects](const std::string& name) {
        return effects.CreateEffect("Assets/Q7/Res/Effect/" + name + ".prefab", -1, {}, EffectCacheType::Normal, true);
    };
    // All three are alive at once, so the pool cannot hand a returned instance out again. Of the
    // three removals two are kept and the third exceeds the limit.
    std::vector<Ptr<Effect>> puffs{create("Puff"), create("Puff"), create("Puff")};
    for (const Ptr<Effect>& puff : puffs) {
        effects.RemoveEffect(puff);
    }
    const auto& pool = *effects.EffectPool().CachePool();
    EXPECT_EQ(pool.Count("Assets/Q7/Res/Effect/Puff.prefab"), 2);

    // Spark is a second type where one is allowed, so returning it pushes out Puff with both its
    // instances.
    effects.RemoveEffect(create("Spark"));
    EXPECT_EQ(pool.TypeCount(), 1);
    EXPECT_EQ(pool.Count("Assets/Q7/Res/Effect/Puff.prefab"), 0);
    ModuleMgr::I().CleanAll();
}

} // namespace
} // namespace Q7::ScriptCore
