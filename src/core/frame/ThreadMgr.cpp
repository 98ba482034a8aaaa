/*
 * Swaps the whole queue out under the mutex before running it, so actions run unlocked and may
 * queue others, which wait for the next update.
 */
#include "core/frame/ThreadMgr.h"

#include "base/log/Log.h"

namespace QEL {

void ThreadMgr::RunInMainThread(Action<> action)
{
    const std::scoped_lock lock(I().m_Mutex);
    I().m_Queued.push_back(std::move(action));
}

void ThreadMgr::DeInit()
{
    TakeQueued();
}

void ThreadMgr::Update(float)
{
    for (const Action<>& action : TakeQueued()) {
        Guarded(action);
    }
}

std::vector<Action<>> ThreadMgr::TakeQueued()
{
    const std::scoped_lock lock(m_Mutex);
    return std::exchange(m_Queued, {});
}

} // namespace QEL
