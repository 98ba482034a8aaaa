/*
 * Marks a mode Ended before its finish callbacks run, so a SwitchStart made in one doesn't end it
 * again.
 */
#include "script/camera/CameraMode.h"

#include <utility>

namespace Q7::ScriptCore {

void CameraMode::End()
{
    CurrentState = CameraModeState::Ended;
    OnFinished.Invoke();
    OnFinished.Clear();
}

void CameraMode::EndByItself()
{
    CurrentState = CameraModeState::Ended;
    CallbackList<> finished = std::exchange(OnFinished, {});
    finished.Invoke();
}

} // namespace Q7::ScriptCore
