#pragma once

#include "map/Fwd.h"

#include <optional>
#include <string>
#include <vector>

namespace QEL::Map {

/// One row of a camera setting's height table.
struct CameraHeightSetting
{
    std::string name;
    float viewDistance = 0;
    float cameraHeight = 0;
    float fov = 30;
    float dxf = 0;
};

/// How the map camera may be held over one map: its pitch and its named heights with their fields of view.
/// Main thread.
class MapCameraSetting
{
public:
    /// The heights "min" 5, "world_min" 18, "city" 30 and "max" 7000, each at 30 degrees.
    MapCameraSetting();

    /// Keeps the rows sorted by height and fills in their view distances.
    void SetHeights(std::vector<CameraHeightSetting> rows);
    const std::vector<CameraHeightSetting>& heights() const { return mCameraHeightSettings; }
    const CameraHeightSetting* Find(const std::string& name) const;

    /// The custom range when one is set, else the table's.
    float cameraMinHeight() const;
    float cameraMaxHeight() const;
    void SetCustomHeightRange(std::optional<float> minHeight, std::optional<float> maxHeight);
    void ClearCustomHeightRange() { SetCustomHeightRange(std::nullopt, std::nullopt); }

    /// Along the height table, clamped to its ends; the default field of view when it does not follow the height.
    float GetFOVAtHeight(float cameraHeight) const;

    std::string name;
    float rotationXAngle = 45;
    float rotationYAngle = 0;
    float bouncingTime = 0.2f;
    bool freeRotation = false;
    bool enableCameraZoomRotate = false;
    float defaultFOV = 0;
    bool enableFOVChangeWhenHeightChange = true;

private:
    float HeightOf(const std::string& row, float fallback) const;

    std::vector<CameraHeightSetting> mCameraHeightSettings;
    std::optional<float> mCustomMinHeight;
    std::optional<float> mCustomMaxHeight;
};

} // namespace QEL::Map
