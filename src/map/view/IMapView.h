#pragma once

#include "base/math/Rect.h"
#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "base/object/Callback.h"
#include "map/Fwd.h"

namespace engine {
class Camera;
} // namespace engine

namespace QEL::Map {

/// What windows and gestures ask of the map that is on screen and of its camera. Main thread only.
class IMapView
{
public:
    /// The installed view, or else a `NoMapView`: the home city has no map.
    static IMapView& Current();
    /// The view is observed, so the no-map answers return when it is gone or `nullptr` is installed.
    static void Install(Ref<IMapView> view);

    virtual ~IMapView() = default;

    virtual Ref<Camera> MapCamera() const = 0;
    /// The node that carries the map's cameras.
    virtual Ref<Node> MapCameraRoot() const = 0;
    /// The point on the ground in the middle of the view.
    virtual Vector3 GetLookAtPosition() const = 0;
    virtual float GetZoom() const = 0;
    /// The visible ground, as (x, z).
    virtual Rect GetRenderArea() const = 0;

    /// Flies to look at a point, at the present height.
    virtual void MoveCameraToTarget(float x, float z, float duration, Action<> onCameraReachTarget) = 0;
    /// Flies to look at a point, at the height of `zoom`.
    virtual void MoveCameraToTarget(float x, float z, float zoom, float moveDuration, float zoomDuration,
                                    Action<> onCameraReachTarget) = 0;
    virtual void StartFollowTarget(float x, float z, float catchDuration) = 0;

    /// Where the map camera's ray through a screen point meets the ground; zero without a camera.
    Vector3 GetMapHitPosition(Vector2 screenPosition) const;
    /// The first collider on the ray from the map camera through a world point, or none.
    Ref<Node> Raycast(Vector3 worldPosition) const;
};

} // namespace QEL::Map
