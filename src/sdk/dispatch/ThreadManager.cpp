#include "sdk/dispatch/ThreadManager.h"

#include "base/object/Immortal.h"
#include "engine/tasks/MainThread.h"
#include "sdk/dispatch/ActionQueue.h"
#include "sdk/util/CommonUtil.h"
#include "sdk/util/LogUtil.h"

#include <atomic>

namespace ZUB {
namespace {

struct State
{
    ActionQueue Queue;
    std::atomic<bool> IsScheduled = false;
};

void ScheduleUpdate()
{
    if (!Immortal<State>().IsScheduled.exchange(true)) {
        MainThread::Post(&ThreadManager::Update);
    }
}

} // namespace

void ThreadManager::RunInMainThread(Action<> fun)
{
    Immortal<State>().Queue.Push(std::move(fun));
    ScheduleUpdate();
}

void ThreadManager::Update()
{
    State& state = Immortal<State>();
    state.IsScheduled = false;
    try {
        state.Queue.Drain();
    } catch (...) {
        SdkLog("ThreadManager Update cause exception, e = {0}", CommonUtil::CurrentExceptionMessage());
        ScheduleUpdate();
    }
}

void ThreadManager::Clear()
{
    Immortal<State>().Queue.Clear();
    Immortal<State>().IsScheduled = false;
}

} // namespace ZUB
