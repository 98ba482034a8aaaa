#pragma once

#include "map/Fwd.h"
#include "map/loading/StopWatchWrapper.h"

#include <string>
#include <vector>

namespace QEL::Map {

/// Asset paths loaded ahead of use, so that later requests find them ready, within a time per frame and resuming
/// where the last frame stopped. At least one path is loaded per frame. Main thread.
class PrefabLoadingQueue
{
public:
    explicit PrefabLoadingQueue(double maxLoadingSeconds) : mMaxLoadingSeconds(maxLoadingSeconds) {}

    /// Behind the paths still waiting.
    void AddRange(const std::vector<std::string>& prefabPaths);
    void Update();

    size_t waitingCount() const { return mLoadingPrefabs.size() - static_cast<size_t>(mCurrentIndex); }
    int32_t currentIndex() const { return mCurrentIndex; }

private:
    std::vector<std::string> mLoadingPrefabs;
    int32_t mCurrentIndex = 0;
    double mMaxLoadingSeconds = 0;
    StopWatchWrapper mStopWatch;
};

} // namespace QEL::Map
