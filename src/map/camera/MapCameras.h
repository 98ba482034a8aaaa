#pragma once

#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <vector>

namespace engine {
class Camera;
} // namespace engine

namespace QEL::Map {

/// The cameras that draw the map, moved and configured as one. Main thread.
class MapCameras : public Object
{
public:
    /// With `sceneView` the root and its own camera. Otherwise the root's active child "MainCamera" with its camera,
    /// else the child "MapCameraContainer" with every camera on and below it, inactive ones too, in hierarchy order.
    MapCameras(const Ref<Node>& mapCameraRoot, bool sceneView);

    Ref<Camera> firstCamera() const;
    const std::vector<Ref<Camera>>& cameras() const { return mCameras; }
    /// The node that carries the cameras: its world position is the camera's, its forward the view direction.
    const Ref<Node>& transform() const { return mCameraContainerObject; }

    float fieldOfView() const;
    void SetFieldOfView(float degrees);
    /// 0 becomes 0.1, with an error.
    void SetOrthographicSize(float size);
    float nearClipPlane() const;
    /// A value equal to the far distance is moved 0.1 further, with an error.
    void SetNearClipPlane(float distance);
    float farClipPlane() const;
    /// A value equal to the near distance is moved 0.1 further, with an error.
    void SetFarClipPlane(float distance);
    /// The zero vector without a camera; `screenPos.z` is the distance from the camera.
    Vector3 ScreenToWorldPoint(Vector3 screenPos) const;
    void SetEnabled(bool enabled);

private:
    Ref<Node> mCameraContainerObject;
    std::vector<Ref<Camera>> mCameras;
};

} // namespace QEL::Map
