#pragma once

#include "base/object/Callback.h"
#include "engine/tasks/Task.h"

namespace engine {

/// The way from any thread to the one that runs the frames: the thread that started the process.
class MainThread
{
public:
    static bool IsCurrent();

    /// Runs `action` in the next update, first in, first out; never inside the call.
    static void Post(Action<> action);

    /// `co_await MainThread::Switch{}` continues a task on the main thread; at once if it is there already.
    struct Switch
    {
        bool await_ready() const { return IsCurrent(); }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> waiter) const
        {
            Post([state = waiter.promise().State] { state->Resume(); });
        }
        void await_resume() const {}
    };

    /// For the frame loop.
    static void RunPosted();
    static void DropPosted();
};

} // namespace engine
