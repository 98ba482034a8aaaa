#pragma once

#include "base/object/CallbackList.h"
#include "engine/Fwd.h"

namespace engine {

enum class StartupStage
{
    Earliest,
    BeforeFirstScene,
    AfterFirstScene,
};

/// Start-up, pause, focus and quit. The host reports them; lists and woken components hear of them. Main thread.
class Lifecycle
{
public:
    static CallbackList<>& OnStartup(StartupStage stage);
    /// Runs the hooks of the three stages, once, around the loading of the first scene.
    static void Start(const Action<>& loadFirstScene);

    static bool IsPaused();
    static void SetPaused(bool paused);
    static CallbackList<bool>& PauseChanged();

    static void SetFocus(bool focused);
    static CallbackList<bool>& FocusChanged();

    /// Asks the host to end after this frame. Any thread.
    static void RequestQuit();
    static bool IsQuitRequested();
    /// Heard as the run ends. Like those of the start-up stages, its hooks are for one run: the next begins with none.
    static CallbackList<>& Quitting();

private:
    friend class FrameLoop;

    static void NotifyQuit();
};

} // namespace engine
