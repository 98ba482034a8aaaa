#pragma once

#include "base/object/CallbackList.h"
#include "engine/Fwd.h"

namespace engine {

/// The places in a frame where the engine's systems run, in their order.
enum class FramePhase
{
    Input,
    UiEvents,
    Physics,      ///< Once per fixed step, after the components' `Start` and `FixedUpdate`.
    BeforeUpdate, ///< After posted actions and task continuations, before the components' `Update`.
    Animation,    ///< After the components' `Update` and the routines.
    AfterLateUpdate,
    Layout,
    GraphicRebuild,
    Cull,
    Draw,       ///< Left out of a frame that is not drawn.
    EndOfFrame, ///< After the GUI pass and the end-of-frame waits, before destruction.
    Shutdown,   ///< Not in any frame: once, after the scenes are destroyed.
};

enum class Drawing
{
    No,
    Yes,
};

/// Runs the frames. The host steps it by the steady clock, a test by hand. Main thread.
class FrameLoop
{
public:
    static void Step(float unscaledDeltaTime, Drawing drawing = Drawing::No);

    /// Where a system adds itself, when it is first used.
    static CallbackList<>& On(FramePhase phase);

    /// Gives the quit notice, destroys the scenes, joins the thread pool, and frees unfinished tasks and objects.
    /// The clocks, the screen and the input are then as before the first frame.
    static void Shutdown();
};

} // namespace engine
