/*
 * Computes culling updates on a worker thread fed by a locked queue. AddRequest appends and wakes
 * it; Run takes one request at a time, lets the cull manager fill the request's two id lists and
 * passes them to its callback. Start can follow Stop, since a joined thread is no longer joinable.
 */
#include "map/loading/MapBackgroundOperationThread.h"

#include "core/log/D.h"
#include "map/core/MapThreads.h"
#include "map/layers/CullManager.h"

namespace QEL::Map {

void MapBackgroundOperationThread::Start()
{
    if (!mTaskThread.joinable()) {
        // The thread uses `this`, so the object must stay in place until the join; the destructor
        // sees to that through Stop.
        mTaskThread = std::jthread([this](const std::stop_token& stop) { Run(stop); });
    }
}

void MapBackgroundOperationThread::Stop()
{
    if (!mTaskThread.joinable()) {
        return;
    }
    mTaskThread.request_stop();
    // Joined before `mLock` is taken, because the worker needs that lock to leave its wait.
    mTaskThread.join();
    std::lock_guard lock(mLock);
    mOperations.clear();
}

void MapBackgroundOperationThread::AddRequest(RequestUpdateCullManagerData request)
{
    std::lock_guard lock(mLock);
    // Without a running worker the request stays queued until a later Start.
    mOperations.push_back(std::move(request));
    mTaskSemaphore.notify_one();
}

void MapBackgroundOperationThread::Run(const std::stop_token& stop)
{
    NameMapThread("culling");
    while (true) {
        // Made anew each round, so the objects it refers to are let go before the next wait.
        RequestUpdateCullManagerData request;
        {
            std::unique_lock lock(mLock);
            if (!mTaskSemaphore.wait(lock, stop, [&] { return !mOperations.empty(); })) {
                break;
            }
            request = std::move(mOperations.front());
            mOperations.pop_front();
        }
        try {
            if (request.cullManager) {
                request.cullManager->UpdateViewportInOtherThread(request.viewport, request.becomeVisibleObjectIDs,
                                                                 request.becomeInvisibleObjectIDs);
            }
            if (request.onCullingFinish) {
                // The lists belong to this round's request, so a callback must copy what it keeps.
                // It runs even without a cull manager, but not when the update throws.
                request.onCullingFinish(request.becomeVisibleObjectIDs, request.becomeInvisibleObjectIDs);
            }
        } catch (...) {
            D::Exception("a culling request failed");
        }
    }
    D::I().Log("MapBackgroundOperationThread exit");
}

} // namespace QEL::Map
