#include "map/camera/MapCameraSetting.h"

#include <algorithm>
#include <cmath>

namespace QEL::Map {

MapCameraSetting::MapCameraSetting()
{
    SetHeights({{.name = "min", .cameraHeight = 5},
                {.name = "world_min", .cameraHeight = 18},
                {.name = "city", .cameraHeight = 30},
                {.name = "max", .cameraHeight = 7000}});
}

void MapCameraSetting::SetHeights(std::vector<CameraHeightSetting> rows)
{
    const float pitch = std::sin(rotationXAngle * 0.017453292f);
    for (CameraHeightSetting& row : rows) {
        row.viewDistance = pitch == 0 ? 0 : row.cameraHeight / pitch;
        row.dxf = row.viewDistance * row.fov;
    }
    std::stable_sort(rows.begin(), rows.end(), [](const CameraHeightSetting& a, const CameraHeightSetting& b) {
        return a.cameraHeight < b.cameraHeight;
    });
    mCameraHeightSettings = std::move(rows);
}

const CameraHeightSetting* MapCameraSetting::Find(const std::string& rowName) const
{
    const auto found = std::find_if(mCameraHeightSettings.begin(), mCameraHeightSettings.end(),
                                    [&](const CameraHeightSetting& row) { return row.name == rowName; });
    return found == mCameraHeightSettings.end() ? nullptr : &*found;
}

float MapCameraSetting::HeightOf(const std::string& row, float fallback) const
{
    const CameraHeightSetting* setting = Find(row);
    return setting ? setting->cameraHeight : fallback;
}

float MapCameraSetting::cameraMinHeight() const
{
    return mCustomMinHeight.value_or(HeightOf("min", 0));
}

float MapCameraSetting::cameraMaxHeight() const
{
    return mCustomMaxHeight.value_or(HeightOf("max", 0));
}

void MapCameraSetting::SetCustomHeightRange(std::optional<float> minHeight, std::optional<float> maxHeight)
{
    mCustomMinHeight = minHeight;
    mCustomMaxHeight = maxHeight;
}

float MapCameraSetting::GetFOVAtHeight(float cameraHeight) const
{
    if (!enableFOVChangeWhenHeightChange || mCameraHeightSettings.empty()) {
        return defaultFOV;
    }
    const std::vector<CameraHeightSetting>& rows = mCameraHeightSettings;
    if (cameraHeight <= rows.front().cameraHeight) {
        return rows.front().fov;
    }
    for (size_t i = 1; i < rows.size(); ++i) {
        if (cameraHeight <= rows[i].cameraHeight) {
            const float span = rows[i].cameraHeight - rows[i - 1].cameraHeight;
            const float t = span <= 0 ? 1 : (cameraHeight - rows[i - 1].cameraHeight) / span;
            return rows[i - 1].fov + (rows[i].fov - rows[i - 1].fov) * t;
        }
    }
    return rows.back().fov;
}

} // namespace QEL::Map
