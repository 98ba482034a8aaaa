#pragma once

#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <vector>

namespace engine {
class Camera;
} // namespace engine

namespace QEL::Map {

/// The map's camera group: the engine cameras below one container node. Main thread.
class MapCameras : public Object
{
public:
    /// Takes the cameras found below `container`, in hierarchy order.
    explicit MapCameras(const Ref<Node>& container);

    Ref<Camera> firstCamera() const;
    float fieldOfView() const;
    float nearClipPlane() const;
    const Ref<Node>& transform() const { return mContainer; }
    /// The zero vector without a camera; `screenPos.z` is the distance from the camera.
    Vector3 ScreenToWorldPoint(Vector3 screenPos) const;
    void SetEnabled(bool enabled);

private:
    Ref<Node> mContainer;
    std::vector<Ref<Camera>> mCameras;
};

} // namespace QEL::Map
