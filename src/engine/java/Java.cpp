/*
 * Holds the registered classes, the activity and a queue of work behind one mutex. Post appends to
 * the queue and starts the thread on first need, RunWork takes entries off one at a time, and
 * Flush waits for the queue to become empty. Reset puts all of it back to the start.
 */
#include "engine/java/Java.h"

#include "base/containers/OrderedMap.h"
#include "base/log/Log.h"
#include "base/text/Format.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace engine {
namespace {

struct JavaSide
{
    std::mutex Mutex;
    OrderedMap<std::string, JavaObject> Classes;
    JavaObject Activity;

    std::condition_variable_any Changed;
    /// The front entry stays in the queue while it runs.
    std::deque<std::function<void()>> Work;
    // Declared last and so destroyed first: its destructor stops and joins the thread while the
    // queue and the mutex still exist.
    std::jthread Thread;
};

JavaSide& TheSide()
{
    static JavaSide side;
    return side;
}

void RunWork(const std::stop_token& stop, JavaSide& side)
{
    std::unique_lock lock(side.Mutex);
    // The wait also returns true on a stop with work left, so the stop is checked separately; that
    // work is then not run.
    while (side.Changed.wait(lock, stop, [&side] { return !side.Work.empty(); }) && !stop.stop_requested()) {
        std::function<void()> work = std::move(side.Work.front());
        // Work may itself call Post or Class, which take this mutex.
        lock.unlock();
        Guarded(std::exchange(work, nullptr));
        lock.lock();
        // Removed only after it has run, so that an empty queue tells Flush that the work is done,
        // not merely begun.
        side.Work.pop_front();
        side.Changed.notify_all();
    }
}

} // namespace

JavaObject Java::Class(std::string_view name)
{
    const std::lock_guard lock(TheSide().Mutex);
    if (const JavaObject* found = TheSide().Classes.Find(name)) {
        return *found;
    }
    throw JavaException(Concat("java.lang.ClassNotFoundException: ", name));
}

JavaObject Java::CurrentActivity()
{
    JavaSide& side = TheSide();
    const std::lock_guard lock(side.Mutex);
    if (!side.Activity) {
        side.Activity = JavaObject("android.app.Activity");
    }
    return side.Activity;
}

JavaObject Java::RegisterClass(const std::string& name)
{
    const std::lock_guard lock(TheSide().Mutex);
    return TheSide().Classes.try_emplace(name, name).first->second;
}

void Java::Post(std::function<void()> work)
{
    JavaSide& side = TheSide();
    const std::lock_guard lock(side.Mutex);
    side.Work.push_back(std::move(work));
    if (!side.Thread.joinable()) {
        // The new thread waits at the mutex until Post returns.
        side.Thread = std::jthread(RunWork, std::ref(side));
    }
    side.Changed.notify_all();
}

void Java::Flush()
{
    JavaSide& side = TheSide();
    std::unique_lock lock(side.Mutex);
    // Must not be called from posted work: its own entry is still queued, so it would wait for
    // itself.
    side.Changed.wait(lock, [&side] { return side.Work.empty(); });
}

void Java::Reset()
{
    Flush();
    JavaSide& side = TheSide();
    // Declared before the lock, so that the thread is joined without it.
    std::jthread thread;
    const std::lock_guard lock(side.Mutex);
    // Leaves side.Thread without a thread, so the next Post starts a new one.
    thread = std::move(side.Thread);
    side.Classes.clear();
    side.Activity = {};
}

} // namespace engine
