#pragma once

#include "base/object/CallbackList.h"
#include "script/camera/CameraDef.h"

namespace Q7::ScriptCore {

/// One way of moving the camera. A mode never moves it itself: each frame it proposes a state, which `CameraMgr`
/// applies. Main thread only.
class CameraMode : public Object
{
public:
    /// Resets what the run uses and begins it. A running mode may be started again.
    virtual void Start(const ICameraModeParam& param) = 0;
    /// Fills `info`, which holds the camera's state, with the state to take. True once the mode has finished.
    virtual bool Update(float dt, CameraModifyInfo& info) = 0;

    /// Ends the mode from outside: the finish callbacks run, and are forgotten afterwards, so that any that they add
    /// meanwhile are dropped too.
    virtual void End();
    /// Ends a mode that has finished by itself. The callbacks are taken first, so that one of them may chain another
    /// callback to the same mode.
    void EndByItself();

    CameraModeState CurrentState = CameraModeState::NotStarted;
    CallbackList<> OnFinished;
};

} // namespace Q7::ScriptCore
