#include "sdk/dispatch/ZubThreadMgr.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "base/text/Format.h"
#include "engine/tasks/MainThread.h"
#include "sdk/dispatch/ActionQueue.h"

#include <map>
#include <system_error>
#include <thread>

namespace ZUB {
namespace {

/// Destroying a thread stops and joins it, so that is always done outside the lock.
using Threads = std::map<int, std::jthread>;

struct State
{
    ActionQueue Queue;
    std::mutex ThreadsMutex;
    Threads Open;
    int LastThreadId = 0;
};

} // namespace

void ZubThreadMgr::RunInMainThread(Action<> fun)
{
    Immortal<State>().Queue.Push(std::move(fun));
}

bool ZubThreadMgr::IsMainThread()
{
    return MainThread::IsCurrent();
}

void ZubThreadMgr::FixedUpdate()
{
    Immortal<State>().Queue.Drain();
}

void ZubThreadMgr::Clear()
{
    Immortal<State>().Queue.Clear();
}

int ZubThreadMgr::OpenThread(std::function<void(std::stop_token)> threadFun)
{
    State& state = Immortal<State>();
    const std::lock_guard lock(state.ThreadsMutex);
    const int id = ++state.LastThreadId;
    try {
        state.Open.emplace(id, [id, run = std::move(threadFun)](const std::stop_token& stop) {
            Guarded([&] { run(stop); });
            RunInMainThread([id] { CloseThread(id); });
        });
        return id;
    } catch (const std::system_error& error) {
        LogWarning(Format("线程创建失败，error = {0}, fun = {1}", error.what(), id));
        return 0;
    }
}

void ZubThreadMgr::CloseThread(int threadId)
{
    State& state = Immortal<State>();
    Threads::node_type closing;
    const std::lock_guard lock(state.ThreadsMutex);
    closing = state.Open.extract(threadId);
}

void ZubThreadMgr::CloseThreadAll()
{
    State& state = Immortal<State>();
    Threads closing;
    const std::lock_guard lock(state.ThreadsMutex);
    closing.swap(state.Open);
}

} // namespace ZUB
