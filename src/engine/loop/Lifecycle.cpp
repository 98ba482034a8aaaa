/*
 * Holds the pause, focus and quit flags with their hook lists in one shared state, and passes
 * changes on. Start runs the startup stages around the scene loader; pause, focus and quit go to
 * the component scheduler first, then to the hooks. A quit request just sets a flag, which the
 * host has to poll.
 */
#include "engine/loop/Lifecycle.h"

#include "base/object/Immortal.h"
#include "engine/loop/Time.h"
#include "engine/platform/Preferences.h"
#include "engine/scene/ComponentScheduler.h"

#include <array>
#include <atomic>

namespace engine {
namespace {

struct LifecycleState
{
    // Indexed by the StartupStage value, 0 to 2, so a fourth stage needs a larger array.
    std::array<CallbackList<>, 3> Startup;
    CallbackList<bool> PauseChanged;
    CallbackList<bool> FocusChanged;
    CallbackList<> Quitting;
    bool Paused = false;
    bool Focused = true;
    std::atomic<bool> QuitRequested = false;
};

LifecycleState& State()
{
    return Immortal<LifecycleState>();
}

void RunStage(StartupStage stage)
{
    Lifecycle::OnStartup(stage).Invoke();
    Lifecycle::OnStartup(stage).Clear();
}

} // namespace

CallbackList<>& Lifecycle::OnStartup(StartupStage stage)
{
    return State().Startup[static_cast<std::size_t>(stage)];
}

void Lifecycle::Start(const Action<>& loadFirstScene)
{
    Time::RealTime(); // counts from its first reading
    RunStage(StartupStage::Earliest);
    RunStage(StartupStage::BeforeFirstScene);
    loadFirstScene();
    RunStage(StartupStage::AfterFirstScene);
}

bool Lifecycle::IsPaused()
{
    return State().Paused;
}

void Lifecycle::SetPaused(bool paused)
{
    // The flag changes before anyone is told, so IsPaused() gives the new value inside a hook; a
    // repeated SetPaused(true) finds true and does nothing.
    if (std::exchange(State().Paused, paused) != paused) {
        ComponentScheduler::NotifyPause(paused);
        PauseChanged().Invoke(paused);
        // Comes after the hooks, so that preferences they set are saved too.
        Preferences::Save();
    }
}

CallbackList<bool>& Lifecycle::PauseChanged()
{
    return State().PauseChanged;
}

void Lifecycle::SetFocus(bool focused)
{
    if (std::exchange(State().Focused, focused) != focused) {
        ComponentScheduler::NotifyFocus(focused);
        FocusChanged().Invoke(focused);
    }
}

CallbackList<bool>& Lifecycle::FocusChanged()
{
    return State().FocusChanged;
}

void Lifecycle::RequestQuit()
{
    State().QuitRequested = true;
}

bool Lifecycle::IsQuitRequested()
{
    return State().QuitRequested;
}

CallbackList<>& Lifecycle::Quitting()
{
    return State().Quitting;
}

void Lifecycle::NotifyQuit()
{
    // Runs before the flags are reset, so listeners still see the state the run ended in.
    ComponentScheduler::NotifyQuit();
    Quitting().Invoke();
    Quitting().Clear();
    // The next run begins as the first did: awake, in front and not quitting.
    State().QuitRequested = false;
    State().Paused = false;
    State().Focused = true;
}

} // namespace engine
