#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector3.h"
#include "engine/scene/Component.h"
#include "map/Fwd.h"

namespace QEL::Map {

class BorderClampConfig;
class CameraClipPlaneSetting;

/// Keeps the map camera between the lowest and highest height and its look-at point inside the map's allowed area:
/// a rectangle narrowed by height-dependent margins, or the map's look-at polygon. Sits on the camera root.
class MapCameraBorderClampByCurve final : public Component
{
public:
    static void RegisterType();

    void SetLookAtRange(float lookAtMinX, float lookAtMinZ, float lookAtMaxX, float lookAtMaxZ);
    void ClearLookAtRange();
    Rect GetLookAtRange() const;
    /// Writes the offsets into the z curve asset, which every user of it shares.
    void SetZOffset(float minOffset, float maxOffset);
    void SetBounceRange(float bounceRange) { mBounceRange = bounceRange; }
    float GetBounceRange() const { return mBounceRange; }
    /// `clamped` tells whether the look-at rectangle moved the camera across the ground.
    Vector3 ClampPosition(Vector3 newCameraPos, bool clampBorder, bool bounceCamera, bool canBounce, bool& clamped);

    Ptr<BorderClampConfig> xClampConfig;
    Ptr<BorderClampConfig> zClampConfig;

private:
    void GetRange(Vector3 p, bool clampBorder, Vector3& min, Vector3& max) const;

    float mLookAtMinX = 0;
    float mLookAtMinZ = 0;
    float mLookAtMaxX = 0;
    float mLookAtMaxZ = 0;
    float mBounceRange = 0;
    bool mUseCustomRange = false;
};

/// Keeps the camera of a circular map from passing through the low ring at its edge.
class MapCameraBorderCollisionCheck
{
public:
    static Vector3 CheckCollision(Vector3 lastCameraPos, Vector3 newCameraPos, float cameraColliderRadius,
                                  float borderRadius, float borderHeight);
};

/// The near and far clip distances of the map's cameras from their pitch, field of view and height.
class MapCameraClipPlaneUpdate
{
public:
    static void UpdateNearClipPlane(float nearClipOffset);
    static void UpdateFarClipPlane(float farClipOffset);
    /// Nothing without a curve.
    static void UpdateNearClipPlane(const CameraClipPlaneSetting* setting);
    static void UpdateFarClipPlane(const CameraClipPlaneSetting* setting);
};

/// Keeps what a top-down camera sees inside a rectangle.
class ClampTopDownViewCameraToRange
{
public:
    static Vector3 Clamp(Vector3 currentCameraPos, float fov, float aspect, float rangeMinX, float rangeMinZ,
                         float rangeMaxX, float rangeMaxZ);
};

} // namespace QEL::Map
