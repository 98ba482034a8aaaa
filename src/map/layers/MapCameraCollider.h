#pragma once

#include "base/math/Vector3.h"
#include "map/Fwd.h"

#include <cstdint>
#include <vector>

namespace QEL::Map {

/// The mesh the map camera must not pass through: a node "Map Camera Collider" on the layer "camera_collider" with a
/// mesh collider over the data file's triangles. Main thread.
class MapCameraCollider
{
public:
    MapCameraCollider(std::vector<Vector3> vertices, const std::vector<int32_t>& indices, const Ref<Node>& parent);

    void SetActive(bool active);
    void OnDestroy();
    const Ref<Node>& gameObject() const { return mObject; }

private:
    Ref<Node> mObject;
};

} // namespace QEL::Map
