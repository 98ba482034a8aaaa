#pragma once

#include "base/object/Callback.h"
#include "sdk/Fwd.h"

namespace ZUB {

/// The SDK's queue that runs in every frame, right after the answers of HTTP requests. It needs no start-up.
class ThreadManager
{
public:
    /// For any thread; never runs `fun` inside the call.
    static void RunInMainThread(Action<> fun);
    /// Runs the queue. An exception goes to the SDK's log alone, and the rest waits for the next frame.
    static void Update();
    static void Clear();
};

} // namespace ZUB
