/*
 * Ends, completes and names a binding; either obstacle manager may be absent.
 */
#include "map/data/MapDataBinding.h"

#include "base/text/Strings.h"
#include "map/core/ObstacleServices.h"

namespace QEL::Map {

void MapDataBinding::OnDestroy()
{
    if (mGlobalObstacleManager) {
        mGlobalObstacleManager->OnDestroy();
    }
    if (mDynamicObstacleManager) {
        mDynamicObstacleManager->OnDestroy();
    }
    // Dropped only after both were destroyed; a second call then finds nothing to do.
    mGlobalObstacleManager.reset();
    mDynamicObstacleManager.reset();
}

void MapDataBinding::FinishSplitLoading()
{
    if (mGlobalObstacleManager) {
        mGlobalObstacleManager->InitView();
    }
}

std::string MapDataBinding::pathName() const
{
    // Binding 0 uses the files without suffix, whatever its name.
    return mID == 0 ? std::string() : Replace(mName, " ", "_");
}

} // namespace QEL::Map
