#include "engine/loop/FrameLoop.h"

#include "base/object/Immortal.h"
#include "engine/assets/Bundle.h"
#include "engine/host/Screen.h"
#include "engine/http/Http.h"
#include "engine/jobs/JobSystem.h"
#include "engine/loop/Lifecycle.h"
#include "engine/loop/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/ComponentScheduler.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/MainThread.h"
#include "engine/tasks/ThreadPool.h"
#include "engine/tasks/Wait.h"

#include <array>

namespace engine {
namespace {

/// More fixed steps than this are dropped, so that one slow frame does not make the next one slower still.
constexpr int kMostFixedSteps = 16;

struct LoopState
{
    std::array<CallbackList<>, static_cast<std::size_t>(FramePhase::Shutdown) + 1> Phases;
    double FixedTimeOwed = 0;
};

void Run(FramePhase phase)
{
    FrameLoop::On(phase).Invoke();
}

void RunFixedSteps()
{
    double& owed = Immortal<LoopState>().FixedTimeOwed;
    owed = std::min<double>(owed + Time::DeltaTime(), kMostFixedSteps * Time::kFixedDeltaTime);
    for (; owed >= Time::kFixedDeltaTime; owed -= Time::kFixedDeltaTime) {
        ComponentScheduler::FixedUpdate();
        Run(FramePhase::Physics);
    }
}

void Simulate()
{
    ComponentScheduler::Start();
    RunFixedSteps();
    MainThread::RunPosted();
    detail::ResumeWaits(WaitPoint::Update);
    Run(FramePhase::BeforeUpdate);
    ComponentScheduler::Update();
    ComponentScheduler::ResumeRoutines(WaitPoint::Update);
    Run(FramePhase::Animation);
    ComponentScheduler::LateUpdate();
    Run(FramePhase::AfterLateUpdate);
}

void Present(Drawing drawing)
{
    Run(FramePhase::Layout);
    Run(FramePhase::GraphicRebuild);
    Run(FramePhase::Cull);
    if (drawing == Drawing::Yes) {
        Run(FramePhase::Draw);
    }
    ComponentScheduler::Gui();
}

void EndFrame()
{
    detail::ResumeWaits(WaitPoint::EndOfFrame);
    ComponentScheduler::ResumeRoutines(WaitPoint::EndOfFrame);
    Run(FramePhase::EndOfFrame);
    detail::DestroyDue();
    FreeReleasedObjects();
}

} // namespace

void FrameLoop::Step(float unscaledDeltaTime, Drawing drawing)
{
    Time::BeginFrame(unscaledDeltaTime);
    Run(FramePhase::Input);
    Run(FramePhase::UiEvents);
    Simulate();
    Present(drawing);
    EndFrame();
}

CallbackList<>& FrameLoop::On(FramePhase phase)
{
    return Immortal<LoopState>().Phases[static_cast<std::size_t>(phase)];
}

void FrameLoop::Shutdown()
{
    Lifecycle::NotifyQuit();
    SceneManager::UnloadEverything();
    Run(FramePhase::Shutdown);
    // The bundles that the run opened close with it, so that the next run opens and reads them as the first did; what
    // still holds one of their assets keeps it.
    Bundle::UnloadAll(false);
    // A node doomed at the end of this run would otherwise go at the first frame of the next, in the middle of its
    // work: a node that goes waits for the jobs that move nodes.
    detail::DestroyAllDoomed();
    Preferences::Save();
    Http::AbortAll();
    detail::StopJobWorkers();
    detail::StopThreadPool();
    Http::Shutdown();
    detail::DestroyUnfinishedTasks();
    detail::DropWaits();
    FreeReleasedObjects();
    MainThread::DropPosted();
    FreeReleasedObjects();
    // The next run begins as the first did.
    Immortal<LoopState>().FixedTimeOwed = 0;
    Time::Reset();
    Screen::Reset();
}

} // namespace engine
