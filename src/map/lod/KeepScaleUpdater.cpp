/*
 * Turns a list of settings, copied at construction, into one scale factor for a whole layer. The
 * update compares the present camera height with the last one, takes the first setting whose range
 * the camera touched, and computes the factor at the height clamped to that range. Later edits of
 * a settings asset do not reach the copies.
 */
#include "map/lod/KeepScaleUpdater.h"

#include "base/math/Scalar.h"
#include "map/camera/MapCameraMgr.h"
#include "map/lod/KeepScale.h"
#include "map/lod/KeepScaleConfig.h"

#include <cmath>

namespace QEL::Map {

KeepScaleUpdater::KeepScaleUpdater(const std::vector<Ptr<KeepScaleConfig>>& configs)
{
    mScaleInfos.reserve(configs.size());
    for (const Ptr<KeepScaleConfig>& config : configs) {
        if (!config) {
            // An empty slot keeps the indices equal to those of the given list, which callers of
            // `GetScaleAtHeight` count by.
            mScaleInfos.emplace_back();
            continue;
        }
        ScaleInfo info;
        info.cameraHeightWhenScaleIsBaseScale = config->cameraHeightWhenScaleIsBaseScale;
        info.cameraBaseScale = config->cameraBaseScale;
        info.cameraFOVWhenScaleIsBaseScale = config->cameraFovWhenScaleIsOne;
        info.minimumCameraHeight = config->minimumCameraHeight;
        info.maximumCameraHeight = config->maximumCameraHeight;
        mScaleInfos.emplace_back(info);
    }
}

float KeepScaleUpdater::UpdateObjectScaleAtHeight()
{
    float h = 0;
    if (mScaleInfos.empty() || !KeepScale::MapCameraHeight(h)) {
        return 0;
    }
    const float p = MapCameraMgr::lastCameraHeight();
    for (size_t i = 0; i < mScaleInfos.size(); ++i) {
        if (!mScaleInfos[i]) {
            continue;
        }
        const ScaleInfo& info = *mScaleInfos[i];
        // A setting is passed over when both heights lie beyond the same limit. With a range of 15
        // to 18, a jump from 20 to 10 still counts, and the clamp then gives 15, so the objects
        // end at the size of the limit.
        const bool bothAbove = p > info.maximumCameraHeight && h > info.maximumCameraHeight;
        const bool bothBelow = p < info.minimumCameraHeight && h < info.minimumCameraHeight;
        if (bothAbove || bothBelow) {
            continue;
        }
        mCurrentScaleFactor =
            GetScaleAtHeight(static_cast<int>(i), Clamp(h, info.minimumCameraHeight, info.maximumCameraHeight));
        return mCurrentScaleFactor;
    }
    // `mCurrentScaleFactor` keeps its earlier value here, so it can differ from the returned 0.
    return 0;
}

float KeepScaleUpdater::GetScaleAtHeight(int index, float cameraHeight) const
{
    if (index < 0 || static_cast<size_t>(index) >= mScaleInfos.size() || !mScaleInfos[static_cast<size_t>(index)]) {
        return 0;
    }
    const ScaleInfo& info = *mScaleInfos[static_cast<size_t>(index)];
    const float baseWidth = KeepScale::ViewportWidth(info.cameraFOVWhenScaleIsBaseScale);
    // Without a camera or a base height there is no factor, and 0 tells the layer to leave its objects as they are.
    if (baseWidth == 0 || info.cameraHeightWhenScaleIsBaseScale == 0) {
        return 0;
    }
    const float range = info.maximumCameraHeight - info.minimumCameraHeight;
    // Equal heights leave no range to grow in: no growth, and not 0 / 0.
    const float t = range != 0 ? (cameraHeight - info.minimumCameraHeight) / range : 0;
    // The fifth power holds the growth back until near the top: halfway up the range it is about
    // 0.03 of `increasedScale`. The clamp covers heights outside the range, which direct callers
    // may pass.
    const float grow = 1 + info.increasedScale * Clamp01(std::pow(t, 5.0f));
    // With equal view widths, no growth, a base scale of 1 and a base height of 18, a height of 15
    // gives 15 / 18, about 0.83.
    return KeepScale::ViewportWidth(KeepScale::FovAtHeight(cameraHeight)) / baseWidth *
           (info.cameraBaseScale / info.cameraHeightWhenScaleIsBaseScale) * cameraHeight * grow;
}

} // namespace QEL::Map
