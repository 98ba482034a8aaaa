/*
 * Runs ray and sphere queries over the enabled colliders, and advances the rigid bodies by a fixed
 * step. The step has three passes over shared state: all bodies gain velocity, the joints exchange
 * pulls, and then all bodies move. Nothing moves before the last pass, so joints see every body
 * where the step began.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/RigidBody.h"
#include "engine/physics/SpringJoint.h"
#include "engine/scene/EnabledList.h"
#include "engine/scene/Node.h"

#include <algorithm>

namespace engine {

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance, int layerMask)
{
    const std::vector<RaycastHit> hits = RaycastAll(ray, maxDistance, layerMask);
    return hits.empty() ? std::nullopt : std::optional(hits.front());
}

std::vector<RaycastHit> Physics::RaycastAll(const Ray& ray, float maxDistance, int layerMask)
{
    std::vector<RaycastHit> hits;
    for (Collider* collider : Collider::All()) {
        if (!IsInMask(*collider->GetNode(), layerMask)) {
            continue;
        }
        if (const std::optional<RaycastHit> hit = collider->Raycast(ray, maxDistance)) {
            hits.push_back(*hit);
        }
    }
    // Stable, so colliders at equal distances keep their order in the list.
    std::ranges::stable_sort(hits, {}, &RaycastHit::Distance);
    return hits;
}

std::optional<RaycastHit> Physics::Linecast(Vector3 from, Vector3 to, int layerMask)
{
    // Equal points give the ray no direction, so they hit nothing.
    return from == to ? std::nullopt : Raycast({from, to - from}, Vector3::Distance(from, to), layerMask);
}

std::vector<Ref<Collider>> Physics::OverlapSphere(Vector3 center, float radius, int layerMask)
{
    std::vector<Ref<Collider>> found;
    for (Collider* collider : Collider::All()) {
        if (IsInMask(*collider->GetNode(), layerMask) && collider->OverlapsSphere(center, radius)) {
            found.emplace_back(collider);
        }
    }
    return found;
}

bool Physics::IsInMask(const Node& node, int layerMask)
{
    // Mask 5 has bits 0 and 2: layer 2 gives 5 >> 2 = 1 and is in, layer 1 gives 2, whose lowest
    // bit is 0, and is out.
    return (static_cast<unsigned>(layerMask) >> (node.Layer() & 31) & 1U) != 0;
}

void Physics::Step(float deltaTime)
{
    const std::vector<RigidBody*>& bodies = EnabledList<RigidBody>();
    for (RigidBody* body : bodies) {
        body->Accelerate(deltaTime);
    }
    try {
        for (SpringJoint* joint : EnabledList<SpringJoint>()) {
            joint->Pull(deltaTime);
        }
    } catch (...) {
        // The poses taken for the pulls would outlive the step.
        for (RigidBody* body : bodies) {
            body->m_HasStepPose = false;
        }
        // The move pass is skipped, so the bodies stay in place with the velocities gained so far.
        throw;
    }
    for (RigidBody* body : bodies) {
        body->Move(deltaTime);
    }
}

} // namespace engine
