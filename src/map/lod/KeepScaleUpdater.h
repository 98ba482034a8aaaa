#pragma once

#include "map/Fwd.h"

#include <optional>
#include <vector>

namespace QEL::Map {

class KeepScaleConfig;

/// One set of keep-scale values that a layer's updater reads.
struct ScaleInfo
{
    float cameraHeightWhenScaleIsBaseScale = 18;
    float cameraBaseScale = 1;
    float cameraFOVWhenScaleIsBaseScale = 30;
    float minimumCameraHeight = 0;
    float maximumCameraHeight = 18;
    float increasedScale = 0;
};

/// One scale factor for a whole layer's objects at the present camera height, so that they keep their size on screen.
/// A factor of 0 tells the layer to leave its objects as they are. Main thread.
class KeepScaleUpdater
{
public:
    explicit KeepScaleUpdater(const std::vector<Ptr<KeepScaleConfig>>& configs);
    virtual ~KeepScaleUpdater() = default;

    /// The factor of the first setting whose range the camera is in or passed through since the last frame, else 0.
    virtual float UpdateObjectScaleAtHeight();
    float CalculateObjectScale(int index, float cameraHeight) const { return GetScaleAtHeight(index, cameraHeight); }
    /// 0 for an index without a setting.
    float GetScaleAtHeight(int index, float cameraHeight) const;
    float currentScaleFactor() const { return mCurrentScaleFactor; }

private:
    std::vector<std::optional<ScaleInfo>> mScaleInfos;
    float mCurrentScaleFactor = 0;
};

} // namespace QEL::Map
