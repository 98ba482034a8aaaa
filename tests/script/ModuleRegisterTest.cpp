#include "script/ModuleRegister.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/module/ModuleMgr.h"
#include "script/camera/CameraMgr.h"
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
    EXPECT_FALSE(registering.IsCompleted());
    EXPECT_TRUE(Await(registering));

    EXPECT_TRUE(ModuleMgr::I().IsRegistered(CameraMgr::I()));
    EXPECT_TRUE(ModuleMgr::I().IsRegistered(FrameUpdateRegistry::I()));
    EXPECT_TRUE(ModuleMgr::I().IsRegistered(BehaviorTreeMgr::I()));
    EXPECT_TRUE(CameraMgr::I().IsActive());
    EXPECT_TRUE(CameraMgr::I().BindCamera());
    ModuleMgr::I().CleanAll();
}

} // namespace
} // namespace Q7::ScriptCore
