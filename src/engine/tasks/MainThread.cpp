/*
 * Passes actions from any thread to the main thread through a locked queue, which is taken whole
 * and then run without the lock.
 */
#include "engine/tasks/MainThread.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"

#include <unistd.h>

#include <mutex>
#include <vector>

namespace engine {
namespace {

struct Mailbox
{
    std::mutex Mutex;
    std::vector<Action<>> Actions;
};

std::vector<Action<>> TakePosted()
{
    Mailbox& mailbox = Immortal<Mailbox>();
    const std::scoped_lock lock(mailbox.Mutex);
    // The lock covers the swap alone, so a running action may call `Post` without deadlock; what
    // it posts waits for the next round.
    return std::exchange(mailbox.Actions, {});
}

} // namespace

bool MainThread::IsCurrent()
{
    // On Linux the first thread's id equals the process id. The answer cannot change, so each
    // thread asks once.
    thread_local const bool isMain = gettid() == getpid();
    return isMain;
}

void MainThread::Post(Action<> action)
{
    Mailbox& mailbox = Immortal<Mailbox>();
    const std::scoped_lock lock(mailbox.Mutex);
    mailbox.Actions.push_back(std::move(action));
}

void MainThread::RunPosted()
{
    for (const Action<>& action : TakePosted()) {
        Guarded(action);
    }
}

void MainThread::DropPosted()
{
    // Dropping an action may post another: the cancellation of a completion source that it held.
    while (!TakePosted().empty()) {
    }
}

} // namespace engine
