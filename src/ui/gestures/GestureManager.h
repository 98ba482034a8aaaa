#pragma once

#include "base/object/CallbackList.h"
#include "ui/gestures/Gesture.h"

namespace QEL {

/// Tries the gestures that have listeners on each frame's touches. The first one that has something to tell takes the
/// frame. Main thread only.
class GestureManager
{
public:
    /// The callback gets the gesture of that type, to be cast to its class.
    static CallbackId RegisterGestureListener(GestureType type, Action<const Gesture&> callback);
    static void UnregisterGestureListener(GestureType type, CallbackId callback);

    static void SetEnable(bool enable);
    static void Update(Touches touches);
    /// Forgets the gestures under way and the listeners, and switches on again: the manager as a new process has it.
    static void Reset();
};

} // namespace QEL
