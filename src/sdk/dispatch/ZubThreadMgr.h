#pragma once

#include "base/object/Callback.h"
#include "sdk/Fwd.h"

#include <functional>
#include <stop_token>

namespace ZUB {

/// The SDK's queue that the started hub runs ten times a second, and its background threads. For any thread.
class ZubThreadMgr
{
public:
    /// Never runs `fun` inside the call.
    static void RunInMainThread(Action<> fun);
    static bool IsMainThread();
    /// Runs the queue, on the main thread. An exception reaches the caller, and the rest waits for the next call.
    static void FixedUpdate();
    static void Clear();

    /// Gives the thread's id, or 0 if it could not be started.
    static int OpenThread(std::function<void(std::stop_token)> threadFun);
    /// Asks the thread to stop, and waits for it.
    static void CloseThread(int threadId);
    static void CloseThreadAll();
};

} // namespace ZUB
