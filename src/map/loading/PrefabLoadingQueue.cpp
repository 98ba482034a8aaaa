#include "map/loading/PrefabLoadingQueue.h"

#include "map/resource/MapModuleResourceMgr.h"

namespace QEL::Map {

void PrefabLoadingQueue::AddRange(const std::vector<std::string>& prefabPaths)
{
    mLoadingPrefabs.insert(mLoadingPrefabs.end(), prefabPaths.begin(), prefabPaths.end());
}

void PrefabLoadingQueue::Update()
{
    double spent = 0;
    size_t index = static_cast<size_t>(mCurrentIndex);
    while (index < mLoadingPrefabs.size()) {
        mStopWatch.Start();
        // The asset service keeps one shared template per path, so the load is all that is wanted.
        MapModuleResourceMgr::LoadPrefab(mLoadingPrefabs[index]);
        spent += mStopWatch.Stop();
        ++index;
        if (spent >= mMaxLoadingSeconds && index < mLoadingPrefabs.size()) {
            mCurrentIndex = static_cast<int32_t>(index);
            return;
        }
    }
    mLoadingPrefabs.clear();
    mCurrentIndex = 0;
}

} // namespace QEL::Map
