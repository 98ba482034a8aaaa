#pragma once

#include "base/math/Vector2.h"
#include "map/camera/CameraAction.h"

namespace engine {
class Camera;
} // namespace engine

namespace QEL::Map {

/// The zoom of the 3D map camera along the active setting's height table. A zoom state is one number, view distance
/// times field of view; the camera stands that far behind the view centre along its view direction. Direct zoom by
/// a rate against the start of a gesture, accumulated zoom by steps, and a timed zoom with an ease.
class ZoomActionBase : public CameraAction
{
public:
    explicit ZoomActionBase(CameraActionType type);

    void Init();
    /// The start of a gesture: the present camera is its reference.
    void Reset();
    Vector3 GetCameraPos() const { return mCameraPos; }
    float GetCurrentCameraVDF() const;
    /// Below 1 zooms in.
    void TouchZoomed(int centerX, int centerY, float scrollRate);
    void TouchZoomedAccumulate(int centerX, int centerY, float deltaScrollRate);
    /// A timed zoom over `interpolateTime` milliseconds; a request while one runs is ignored.
    void SetCameraVDFCurve(float vdf, float interpolateTime);
    void SetCameraVDF(float vdf, float interpolateTime) { SetCameraVDFCurve(vdf, interpolateTime); }
    void AutoZoomToVDF(float targetVDF, float duration) { SetCameraVDFCurve(targetVDF, duration); }
    /// True in the update in which the timed zoom ends.
    bool UpdateZooming();
    void CalculateCameraPositionFromViewPosition(const Ref<Camera>& camera, Vector3 pos, bool useOriginalForward);
    /// Where the camera's ray through the screen point meets the ground; zero when it runs parallel.
    static Vector3 FromScreenToWorldPosition(Vector2 screenPos, const Ref<Camera>& camera);
    /// Real time since start-up in milliseconds.
    static double Now();

protected:
    void PlaceBehindViewCenter(float distance, Vector3 forward);

    float mZoomStartVDF = 0;
    float mZoomCurrentVDF = 0;
    float mZoomEndVDF = 0;
    float mZoomStartHeight = 0;
    bool mIsAutoZooming = false;
    int32_t mZoomStartTime = 0;
    int32_t mZoomEndTime = 0;
    float mCameraViewDistance = 0;
    Vector3 mCameraPos;
};

/// The same for the orthographic 2D mode, whose zoom state is the orthographic size.
class ZoomActionBase2D : public CameraAction
{
public:
    explicit ZoomActionBase2D(CameraActionType type);

    void Init();
    void Reset();
    Vector3 GetCameraPos() const { return mCameraPos; }
    float GetCurrentCameraOrthoSize() const;
    /// Keeps the world point under the pivot where it is.
    void ZoomAt(float zoomPivotX, float zoomPivotY, float deltaDistance);
    void SetCameraTargetOrthoSize(const Ref<Camera>& camera, float orthoSize, float interpolateTime);
    void AutoZoomToOrthoSize(float targetOrthoSize, float duration);
    bool UpdateZooming();

protected:
    bool mIsAutoZooming = false;
    int32_t mZoomStartTime = 0;
    int32_t mZoomEndTime = 0;
    float mZoomStartOrthoSize = 0;
    float mZoomEndOrthoSize = 0;
    Vector3 mCameraPos;
};

/// The mouse wheel's zoom: each notch changes the zoom by 8 % near the lowest height up to 23 % near the highest.
class CameraScroll final : public ZoomActionBase
{
public:
    CameraScroll();

    void SetOn(bool on);
    void SetHasHeightLimit(bool limit) { mHasHeightLimit = limit; }
    bool canBounce() const override { return true; }
    Vector3 GetTargetPosition() override;
    float scrollRate() const { return mScrollRate; }

protected:
    void UpdateImpl(Vector3 currentCameraPos) override;
    void OnFinishImpl() override {}

private:
    float mScrollRate = 1;
    bool mHasHeightLimit = false;
    bool mOn = true;
};

/// The wheel's zoom in the 2D mode, about the pointer.
class CameraScroll2D final : public ZoomActionBase2D
{
public:
    CameraScroll2D();

    Vector3 GetTargetPosition() override { return mCameraPos; }

protected:
    void UpdateImpl(Vector3 currentCameraPos) override;
    void OnFinishImpl() override {}

private:
    bool mOn = true;
    Vector3 mCurrentPos;
};

/// A zoom that only moves when enabled from outside.
class CameraMayaZoom final : public CameraAction
{
public:
    CameraMayaZoom();

    void SetOn(bool on);
    bool canBounce() const override { return true; }
    Vector3 GetTargetPosition() override;

protected:
    void UpdateImpl(Vector3) override {}
    void OnFinishImpl() override {}

private:
    Vector3 mCameraTargetPos;
    bool mOn = true;
};

} // namespace QEL::Map
