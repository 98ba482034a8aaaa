#include "base/files/Path.h"
#include "base/text/Format.h"
#include "boot/app/Boot.h"
#include "boot/flow/FlowContext.h"
#include "boot/flow/FlowMgr.h"
#include "boot/loading/BootLoadingView.h"
#include "boot/nodes/EnterCityFlowNode.h"
#include "core/quality/GameQuality.h"
#include "engine/loop/FrameLoop.h"
#include "engine/render/PipelineSettings.h"
#include "engine/render/RenderPipeline.h"
#include "engine/render/Shader.h"
#include "engine/scene/Node.h"
#include "engine/ui/canvas/CanvasGroup.h"
#include "engine/ui/controls/Slider.h"
#include "game/guide/screen/BlackScreenMgr.h"
#include "game/guide/screen/UIBlackScreenImage.h"
#include "online/entrance/Entrance.h"
#include "sandbox/services/EntranceService.h"
#include "script/camera/CameraMgr.h"
#include "support/assets/OneFilePatch.h"
#include "support/play/PlayTest.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace test {
namespace {

using namespace std::chrono_literals;
using Q7::ScriptCore::BootLoadingView;
using Q7::ScriptGame::Guide::BlackScreenMgr;
using Q7::ScriptGame::Guide::UIBlackScreenImage;

class BootPlay : public PlayTest
{};

TEST_F(BootPlay, TheLoadingViewFadesInAndShowsTheFlowsProgress)
{
    Boot();
    PlayUntil([] { return static_cast<bool>(BootLoadingView::Instance()); }, 10);
    const base::Ref<BootLoadingView> view = BootLoadingView::Instance();
    const base::Ref<engine::CanvasGroup> group = view->GetNode()->GetComponent<engine::CanvasGroup>();
    PlayUntil([&] { return group->Alpha() > 0.99f; }, 2);
    EXPECT_TRUE(view->GetNode()->ActiveInHierarchy());
    PlayUntil([&] { return view->CurrentProgress() >= 50; }, 10);
    EXPECT_LE(view->CurrentProgress(), view->TargetProgress() + 1);
    Screenshot("boot-loading");
}

// A wait in the game's time may wait for other threads' work, which a busy machine holds up while cheap frames play
// the game's seconds away: it gives up only once the machine's clock has passed its limit too, and what never comes
// still ends it.
TEST_F(BootPlay, AWaitInTheGamesTimeOutlastsOtherThreadsThatABusyMachineHoldsUp)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    struct Row
    {
        const char* Name;
        std::optional<std::chrono::milliseconds> OtherThread;
        bool Comes;
    };
    // The city's frames play these seconds of the game in far less of the machine's. The machine's limit, the hang
    // limit in every other test, is shorter here so that what never comes fails in seconds.
    constexpr double kLimit = 3;
    MachineLimit = 8s;
    const Row rows[] = {
        {"another thread's work that takes a third of the limit on the machine's clock", 1s, true},
        {"another thread's work that takes longer than the game's limit on the machine's clock", 5s, true},
        {"what never comes", std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        std::atomic<bool> done = false;
        std::jthread other;
        if (row.OtherThread) {
            other = std::jthread([&done, delay = *row.OtherThread] {
                std::this_thread::sleep_for(delay);
                done = true;
            });
        }
        const auto started = std::chrono::steady_clock::now();
        if (row.Comes) {
            EXPECT_NO_THROW(PlayUntil([&done] { return done.load(); }, kLimit));
        } else {
            EXPECT_THROW(PlayUntil([&done] { return done.load(); }, kLimit), std::runtime_error);
            EXPECT_GE(std::chrono::steady_clock::now() - started, MachineLimit);
        }
    }
}

TEST_F(BootPlay, AColdStartReachesTheCityOnTheSea)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    EXPECT_EQ(CurrentScene(), "Q7_City_01");
    for (const char* node : {"PrepareFlowNode", "EntranceFlowNode", "AssetUpdateFlowNode", "LoginFlowNode",
                             "GameDataLayerFlowNode", "EnterCityFlowNode"}) {
        EXPECT_EQ(Log.Count(base::Concat("controller: BootFlow, node: ", node, ", code: Success")), 1) << node;
    }
    EXPECT_FALSE(BootLoadingView::Instance()->GetNode()->ActiveInHierarchy());
    // The boot scene's graphics quality caps the models' detail at the device's level.
    EXPECT_EQ(engine::Shader::Find("Q7/Lit")->MaximumLOD(), static_cast<int>(QEL::GameQuality::Quality()) * 100 + 300);
    EXPECT_TRUE(engine::Shader::IsGlobalKeywordEnabled("HIGH"));
    ASSERT_TRUE(engine::RenderPipeline::Settings());
    EXPECT_EQ(engine::RenderPipeline::Settings()->Name, "Q7_Pipeline_High");
    Screenshot("boot-city");
}

TEST_F(BootPlay, APatchedColdStartFillsTheBarAndFadesThroughBlackIntoTheCity)
{
    const std::string patch = "7";
    MakeOneFilePatch(base::Path::Combine(Servers.DataFolder(), "patch", patch),
                     "Assets/Q7/Res/Config/QualityConfig.asset",
                     [](engine::Data& fields) { fields.Set("defaultVariant", engine::Data("Medium")); });
    Servers.Get<sandbox::EntranceService>().SetPatchVersion(patch);
    Boot();

    // The bar and the black screen at the end of every frame, also of those that a test's step plays while it waits for
    // the wire, until the city shows and the black has gone. The black lies under the loading view, so what shows of
    // it is what it is once the view has gone.
    std::vector<float> bar;
    std::vector<float> black;
    const auto sample = [&] {
        const base::Ref<BootLoadingView> view = BootLoadingView::Instance();
        const bool viewShown = view && view->GetNode()->ActiveInHierarchy();
        if (viewShown && view->m_Slider) {
            bar.push_back(view->m_Slider->Value());
        }
        // The window's view is there only once it has loaded.
        if (const base::Ptr<UIBlackScreenImage> screen = BlackScreenMgr::I().CurrentWindow().As<UIBlackScreenImage>();
            screen && screen->V && !viewShown) {
            black.push_back(screen->V->GoCanvasGroup->Alpha());
        }
    };
    {
        const struct Sampling
        {
            base::CallbackId Id;
            ~Sampling() { engine::FrameLoop::On(engine::FramePhase::EndOfFrame).Remove(Id); }
        } sampling{engine::FrameLoop::On(engine::FramePhase::EndOfFrame).Add(sample)};
        PlayUntil([] { return IsInCity(); }, 60);
        PlayUntil([] { return BlackScreenMgr::I().CurrentStage == Q7::ScriptGame::Guide::BSStage::Hiding; }, 5);
    }
    EXPECT_EQ(QEL::Entrance::InstalledPatchName(), patch);

    ASSERT_GT(bar.size(), 20U);
    EXPECT_LT(bar.front(), 10);
    EXPECT_GT(bar.back(), 90);
    // It follows the flow node by node, and never falls back; a frame that takes no time shows the percent alone.
    EXPECT_TRUE(std::ranges::is_sorted(bar, [](float next, float last) { return next < last - 0.1f; }));
    std::vector<float> steps = bar;
    steps.erase(std::ranges::unique(steps).begin(), steps.end());
    EXPECT_GE(steps.size(), 5U);

    // The loading view gives way to black, which fades into the city.
    ASSERT_FALSE(black.empty());
    EXPECT_GT(black.front(), 0.99f) << "the city showed before the black";
    EXPECT_TRUE(std::ranges::is_sorted(black, std::ranges::greater()));
    EXPECT_GT(black.size(), 5U) << "the black screen did not fade out";
    EXPECT_LT(black.back(), 0.5f) << "the black screen did not fade out";
    EXPECT_FALSE(Player.IsShown("UIBlackScreenImage"));
    EXPECT_FALSE(BootLoadingView::Instance()->GetNode()->ActiveInHierarchy());
    PlayFor(1);
    Screenshot("boot-patched-city");
}

TEST_F(BootPlay, ARestartWithoutTheLoadingViewFadesIntoBlackAndOutOfIt)
{
    Boot();
    PlayUntil([] { return IsInCity(); }, 60);
    Q7::ScriptCore::Boot::I()->Restart();
    // With no loading view over it, the black's fade in is seen, and takes its frames.
    std::vector<float> black;
    PlayUntil(
        [&] {
            if (const base::Ptr<UIBlackScreenImage> screen =
                    BlackScreenMgr::I().CurrentWindow().As<UIBlackScreenImage>();
                screen && screen->V) {
                black.push_back(screen->V->GoCanvasGroup->Alpha());
            }
            return Log.Count("FlowController: RestartFlow, code: Success") == 1 &&
                   BlackScreenMgr::I().CurrentStage == Q7::ScriptGame::Guide::BSStage::Hiding;
        },
        60);
    EXPECT_FALSE(BootLoadingView::Instance()->GetNode()->ActiveInHierarchy());
    ASSERT_FALSE(black.empty());
    const auto darkest = std::ranges::max_element(black);
    EXPECT_LT(black.front(), 0.5f);
    EXPECT_GT(*darkest, 0.99f);
    EXPECT_GT(darkest - black.begin(), 5) << "the black screen did not fade in";
    EXPECT_LT(black.back(), 0.5f) << "the black screen did not fade out";
}

bool IsEnteringTheCity()
{
    const base::Ptr<Q7::ScriptCore::BootFlow::FlowContext>& flow = Q7::ScriptCore::BootFlow::FlowMgr::FlowContextOb();
    return flow && flow->RunningNode.As<Q7::ScriptCore::BootFlow::EnterCityFlowNode>();
}

TEST_F(BootPlay, ARestartWhileTheCityIsEnteredEntersItOnceMoreWithItsCamera)
{
    // The moments of entering the city at which a restart may come.
    const struct
    {
        const char* Name;
        std::function<bool()> IsNow;
    } moments[] = {
        {"while the city scene loads", IsEnteringTheCity},
        {"once the scene has loaded", [] { return IsEnteringTheCity() && CurrentScene().starts_with("Q7_City_"); }},
        {"while the black screen fades in", [] { return IsEnteringTheCity() && BlackScreenMgr::I().CurrentWindow(); }},
    };
    Boot();
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.Name);
        PlayUntil(moment.IsNow, 60);
        Q7::ScriptCore::Boot::I()->Restart();
        PlayUntil([] { return IsInCity(); }, 60);
        PlayFor(2);
        // The run that the restart replaced stops where it is, and leaves the city and its camera to the new one.
        EXPECT_TRUE(Q7::ScriptCore::CameraMgr::I().IsCameraValid());
        EXPECT_EQ(Q7::ScriptCore::CameraMgr::I().CurrentModeType(), Q7::ScriptCore::CameraModeType::CityMap);
        Q7::ScriptCore::Boot::I()->Restart();
    }
    PlayUntil([] { return IsInCity(); }, 60);
    EXPECT_EQ(Log.Count("FlowController: RestartFlow, code: Success"), std::size(moments) + 1);
}

} // namespace
} // namespace test
