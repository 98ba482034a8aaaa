#pragma once

#include "engine/physics/Collider.h"

#include <optional>
#include <vector>

namespace engine {

/// Queries over the enabled colliders, as they stand at the time of the call. A mask has one bit for each layer.
class Physics
{
public:
    static constexpr int kAllLayers = -1;
    static constexpr Vector3 kGravity{0, -9.81f, 0};

    /// The nearest hit.
    static std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity, int layerMask = kAllLayers);
    /// One hit for each collider, nearest first.
    static std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                              int layerMask = kAllLayers);
    static std::optional<RaycastHit> Linecast(Vector3 from, Vector3 to, int layerMask = kAllLayers);
    static std::vector<Ref<Collider>> OverlapSphere(Vector3 center, float radius, int layerMask = kAllLayers);

    static bool IsInMask(const Node& node, int layerMask);

    /// Moves the rigid bodies by one fixed step. For the frame loop.
    static void Step(float deltaTime);
};

} // namespace engine
