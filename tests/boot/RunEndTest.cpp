#include "actors/actor/ActorMgr.h"
#include "actors/acts/ActMgr.h"
#include "actors/acts/ActSetData.h"
#include "base/files/Path.h"
#include "boot/flow/FlowMgr.h"
#include "boot/gm/GmCommands.h"
#include "boot/nodes/AssetUpdateFlowNode.h"
#include "core/app/GameConfig.h"
#include "core/pool/AssetCachePool.h"
#include "devtools/console/ConsoleRegistry.h"
#include "devtools/console/CustomLogHandler.h"
#include "devtools/console/DebugConsoleMain.h"
#include "devtools/gm/GmPresenters.h"
#include "devtools/gm/GmSystem.h"
#include "devtools/uxml/UxmlUIManager.h"
#include "engine/assets/Bundle.h"
#include "engine/loop/FrameLoop.h"
#include "engine/platform/Folders.h"
#include "engine/tasks/Wait.h"
#include "script/settings/DebugSetup.h"
#include "script/settings/ModuleSwitch.h"
#include "support/base/RowName.h"
#include "support/core/CoreTest.h"
#include "support/engine/BakedContent.h"
#include "support/engine/ScopedFolders.h"
#include "ui/RegisterTypes.h"
#include "ui/window/ScreenReserve.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

namespace Q7::ScriptCore {
namespace {

using DebugConosle::DebugConsoleMain;
using QEL::Gm::Runtime::GmSystem;

/// A node that waits until its flow is cancelled.
class Waiting final : public BootFlow::FlowNode
{
protected:
    engine::Task<BootFlow::FlowCode> OnStart(base::Ptr<BootFlow::FlowContext> context, std::any /*args*/) override
    {
        co_await engine::WaitUntil([] { return false; }, context->CancellationToken());
        co_return BootFlow::FlowCode::Success;
    }
};

/// Something that one run of the client begins, and how to tell that it is under way.
struct RunState
{
    const char* Name;
    std::function<void(test::CoreTest&)> Begin;
    /// Whether the run holds it: true after `Begin`, and false again once the run of the engine has ended.
    std::function<bool()> IsHeld;
};

/// The models' two caches as a run took them.
std::array<base::Ref<QEL::AssetCachePool>, 2>& TakenCaches()
{
    static std::array<base::Ref<QEL::AssetCachePool>, 2> taken;
    return taken;
}

void PrintTo(const RunState& state, std::ostream* out)
{
    *out << state.Name;
}

void SetUpConsole(test::CoreTest& test)
{
    ModuleSwitch::Set(SwitchKey::DebugConsoleEnable, true);
    DebugConsoleSetup::Init();
    test.Step();
    ASSERT_TRUE(DebugConsoleMain::GetInstance().View()) << "the console shows";
}

bool HasConsoleCommands()
{
    return !DebugConosle::ConsoleRegistry::I().Commands().empty();
}

const RunState kRunStates[] = {
    {"the boot's flow", [](test::CoreTest&) { BootFlow::FlowMgr::FlowRun("Boot", {base::New<Waiting>()}, nullptr); },
     [] { return static_cast<bool>(BootFlow::FlowMgr::FlowContextOb()); }},
    // A restart after it logs out of the modules that it made, while a start before it runs the whole boot.
    {"the update of the assets",
     [](test::CoreTest& test) {
         BootFlow::FlowMgr::FlowRun("Boot", {base::New<BootFlow::AssetUpdateFlowNode>()}, nullptr);
         test.RunUntil([] { return BootFlow::AssetUpdateFlowNode::HasSucceeded(); });
     },
     [] { return BootFlow::AssetUpdateFlowNode::HasSucceeded(); }},
    // Its sets, their acts and the scene objects that they play on; a next run loads its own act assets.
    {"the act manager",
     [](test::CoreTest& test) {
         test.Resources->Add(QEL::GameConfig::ResRoot + std::string(ActMgr::AssetFilterPath),
                             base::New<ActAssetFilter>());
         ActMgr::Init();
     },
     [] { return ActMgr::IsInitialized(); }},
    {"the debug console", &SetUpConsole,
     [] {
         return DebugConsoleMain::HasSetup || static_cast<bool>(DebugConsoleSetup::I) ||
                QEL::UI::ScreenReserve::Bottom() > 0;
     }},
    // They call into the console and the managers of the run that registered them.
    {"the debug console's commands", &SetUpConsole, &HasConsoleCommands},
    // Put in front of the log by the console's shell, which drops the log while no console is set up.
    {"the debug console's log filter",
     [](test::CoreTest&) {
         DebugConsoleMain::Init(nullptr);
         ASSERT_FALSE(DebugConsoleMain::HasSetup);
     },
     [] { return DebugConosle::CustomLogHandler::IsInstalled(); }},
    {"the GM tools",
     [](test::CoreTest&) {
         GmSystem::I().SetActive(true);
         ASSERT_TRUE(GmSystem::I().UiManager()->IsOpened<QEL::Gm::Runtime::GMPanel::GmKeyInfoPresenter>());
     },
     [] { return GmSystem::I().IsActive(); }},
    // Each of its buttons is a console command too, which holds the tools' objects of the run.
    {"the GM tools' console commands",
     [](test::CoreTest&) {
         ScriptGame::Gm::RegisterGmCommands();
         GmSystem::I().SetActive(true);
         ASSERT_TRUE(GmSystem::I().Model());
     },
     &HasConsoleCommands},
    {"the GM strip's frame rate",
     [](test::CoreTest&) {
         GmSystem::I().SetActive(true);
         FpsDetectionSystem::I().OpenFps();
     },
     [] { return FpsDetectionSystem::I().IsOpen(); }},
    // Their holders go with the run's scene: a cache kept past it would shelve the next run's models on nothing.
    {"the models' caches",
     [](test::CoreTest&) { TakenCaches() = {ActorCachePool::GetNormalCache(), ActorCachePool::GetActiveCache()}; },
     [] {
         return std::ranges::all_of(
             TakenCaches(), [](const base::Ref<QEL::AssetCachePool>& cache) { return cache && cache->Holder(); });
     }},
    // A bundle left open serves the next run's loads at once, where the first run's waited for it to open: the models
    // came in another order.
    {"the open bundles",
     [](test::CoreTest&) {
         ASSERT_TRUE(engine::Bundle::Open(base::Path::Combine(engine::Folders::ReadOnly(), "bundles/city.ab")));
     },
     [] { return !engine::Bundle::AllOpen().empty(); }},
};

class RunEndTest : public test::CoreTest, public testing::WithParamInterface<RunState>
{
protected:
    RunEndTest() { QEL::UI::RegisterTypes(); }

    /// The console's and the GM tools' views come with the application.
    const test::ScopedFolders Installation{test::WholeContentFolder()};

    void TearDown() override
    {
        ModuleSwitch::UnRegisterValueChangeCb(SwitchKey::DebugConsoleEnable);
        GmSystem::I().SetActive(false);
        DebugConosle::CustomLogHandler::Uninstall();
        CoreTest::TearDown();
    }
};

// A second boot in one process, as the game's own restart of the engine makes, begins as the first: what the first
// run held ends with it, and the second run holds its own.
TEST_P(RunEndTest, WhatARunBeganEndsWithItAndTheNextRunBeginsItAnew)
{
    const RunState& state = GetParam();
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        state.Begin(*this);
        EXPECT_TRUE(state.IsHeld());
        engine::FrameLoop::Shutdown();
        EXPECT_FALSE(state.IsHeld());
    }
}

INSTANTIATE_TEST_SUITE_P(EachState, RunEndTest, testing::ValuesIn(kRunStates),
                         [](const testing::TestParamInfo<RunState>& info) { return test::RowName(info.param.Name); });

} // namespace
} // namespace Q7::ScriptCore
