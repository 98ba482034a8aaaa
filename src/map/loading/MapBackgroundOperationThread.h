#pragma once

#include "base/math/Rect.h"
#include "map/Fwd.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace QEL::Map {

class CullManager;

/// One culling update to compute off the main thread: which registered objects of `cullManager` become visible or
/// invisible when the view moves to `viewport`.
struct RequestUpdateCullManagerData
{
    Ptr<CullManager> cullManager;
    Rect viewport;
    std::vector<int64_t> becomeVisibleObjectIDs;
    std::vector<int64_t> becomeInvisibleObjectIDs;
    /// Runs on the worker; whoever asked hands the lists on to the main thread.
    std::function<void(const std::vector<int64_t>&, const std::vector<int64_t>&)> onCullingFinish;
    /// The layer data that asked, carried along.
    Ptr<Object> layerData;
};

/// A map's own culling worker, made when its map setting asks for a background thread. Requests are handled oldest
/// first; a wake-up handles all that wait. The worker must not update a cull manager while the main thread does.
/// Any thread may queue; `Start` and `Stop` belong to the owner.
class MapBackgroundOperationThread
{
public:
    MapBackgroundOperationThread() = default;
    MapBackgroundOperationThread(const MapBackgroundOperationThread&) = delete;
    ~MapBackgroundOperationThread() { Stop(); }

    void Start();
    /// Ends the worker and joins it: no request runs after it returns. Requests still queued are dropped.
    void Stop();
    bool IsRunning() const { return mTaskThread.joinable(); }

    void AddRequest(RequestUpdateCullManagerData request);

private:
    void Run(const std::stop_token& stop);

    std::mutex mLock;
    std::condition_variable_any mTaskSemaphore;
    std::deque<RequestUpdateCullManagerData> mOperations;
    std::jthread mTaskThread;
};

} // namespace QEL::Map
