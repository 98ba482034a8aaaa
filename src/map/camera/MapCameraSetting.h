#pragma once

#include "base/json/Json.h"
#include "map/Fwd.h"

#include <optional>
#include <string>
#include <vector>

namespace QEL::Map {

class KeepScaleConfig;

/// One row of a camera setting's height table.
struct CameraHeightSetting
{
    std::string name;
    /// From the camera to its look-at point at this height.
    float viewDistance = 0;
    float cameraHeight = 0;
    /// Vertical, in degrees.
    float fov = 30;
    /// View distance times field of view: the zoom coordinate of this row.
    float dxf = 0;
};

/// How the map camera may be held over one map: pitch and yaw, the named heights along which every zoom moves, the
/// limits of the horizontal rotation, the bounce below the lowest height, the building section and the border clamp
/// curves. Read from a JSON text file. Main thread.
class MapCameraSetting
{
public:
    struct BuildingLODSetting
    {
        std::string lodMinName = "world_min";
        std::string lodMaxName = "city";
        float cameraHeightWhenCityIsAtCenter = 16.5f;
    };

    /// The heights "min" 5, "world_min" 18, "city" 30 and "max" 7000, each at 30 degrees, with their view distances.
    MapCameraSetting();

    /// True when the file was read whole. A missing or empty file, or one whose height table lacks "min", "max" or
    /// "world_min" or whose values do not read, leaves the default table.
    bool Load(const std::string& filePath);

    const CameraHeightSetting* GetCameraHeightSetting(const std::string& name) const;
    void AddCameraSetting(const std::string& name, float height, float fov);
    void InsertCameraSetting(int index, const std::string& name, float height, float fov);
    const std::vector<CameraHeightSetting>& heights() const { return mCameraHeightSettings; }

    /// The custom row when set, else the plain one.
    float cameraMinHeight() const { return minHeightSetting().cameraHeight; }
    float cameraMaxHeight() const { return maxHeightSetting().cameraHeight; }
    const CameraHeightSetting& minHeightSetting() const;
    const CameraHeightSetting& maxHeightSetting() const;
    float cameraWorldMapMinHeight() const { return mCameraWorldMapMinHeightSetting.cameraHeight; }
    float GetOutofCityCameraHeight() const { return cameraWorldMapMinHeight(); }
    void ClearCustomCameraHeightRange();

    /// Along the height table; the default field of view when it does not follow the height.
    float GetFOVAtHeight(float cameraHeight) const;
    float GetCameraDXFFromHeight(float height) const;
    /// Zoom coordinate to view distance and field of view along the table.
    bool GetDistFovByVDF(float dxf, float& dist, float& fov) const;
    /// The point between two rows whose distance times field of view is `dxf`.
    static bool GetDistFovWithTwoCameraInfo(double minDist, double minFOV, double maxDist, double maxFOV, double dxf,
                                            double& dist, double& fov);
    /// Gives the map's cameras the field of view of that height.
    static void SetCameraFOV(float currentCameraHeight);

    const std::string& name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    const std::string& filePath() const { return mFilePath; }
    float rotationXAngle() const { return mRotationXAngle; }
    float rotationYAngle() const { return mRotationYAngle; }
    float horizontalRotationRange() const { return mHorizontalRotationRange; }
    float maxHorizontalRotationHeight() const { return mMaxHorizontalRotationHeight; }
    float minHorizontalRotationHeight() const { return mMinHorizontalRotationHeight; }
    float horizontalRotationRestoreSpeed() const { return mHorizontalRotationRestoreSpeed; }
    bool enableCalculateEdgeSize() const { return mEnableCalculateEdgeSize; }
    bool enableCameraZoomRotate() const { return mEnableCameraZoomRotate; }
    float edgeXOffset() const { return mEdgeXOffset; }
    float edgeZOffset() const { return mEdgeZOffset; }
    float cameraRisingTransitionSize() const { return mCameraRisingTransitionSize; }
    float bouncingHeightWorld() const { return mBouncingHeightWorld; }
    float bouncingHeightCity() const { return mBouncingHeightCity; }
    float bouncingTime() const { return mBouncingTime; }
    bool freeRotation() const { return mFreeRotation; }
    const std::string& xBorderClampConfigPath() const { return mXBorderClampConfigPath; }
    const std::string& zBorderClampConfigPath() const { return mZBorderClampConfigPath; }
    const Ptr<KeepScaleConfig>& buildingScaleConfig() const { return mBuildingScaleConfig; }

private:
    bool LoadText(const std::string& text);
    bool LoadHeights(const Json& list);
    bool LoadBuildingLODSetting(const Json& section);
    void UpdateRows();
    void BindStoredRows();

    std::vector<CameraHeightSetting> mCameraHeightSettings;
    CameraHeightSetting mCameraMinHeightSetting;
    CameraHeightSetting mCameraMaxHeightSetting;
    CameraHeightSetting mCameraWorldMapMinHeightSetting;
    std::optional<CameraHeightSetting> mCustomCameraMinHeightSetting;
    std::optional<CameraHeightSetting> mCustomCameraMaxHeightSetting;
    Ptr<KeepScaleConfig> mBuildingScaleConfig;
    std::string mXBorderClampConfigPath;
    std::string mZBorderClampConfigPath;
    std::string mName;
    std::string mFilePath;
    float mRotationXAngle = 45;
    float mRotationYAngle = 0;
    float mHorizontalRotationRange = 0;
    float mMaxHorizontalRotationHeight = 0;
    float mMinHorizontalRotationHeight = 0;
    float mHorizontalRotationRestoreSpeed = 200;
    float mBouncingHeightWorld = 0;
    bool mFreeRotation = false;
    float mBouncingHeightCity = 0;
    float mBouncingTime = 0.2f;
    bool mEnableCalculateEdgeSize = false;
    bool mEnableCameraZoomRotate = false;
    float mEdgeXOffset = 0;
    float mEdgeZOffset = 0;
    float mCameraRisingTransitionSize = 4;
    float mDefaultFOV = 0;
    bool mEnableFOVChangeWhenHeightChange = true;
    BuildingLODSetting mBuildingLODSetting;
};

} // namespace QEL::Map
