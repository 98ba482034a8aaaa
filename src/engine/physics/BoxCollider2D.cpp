/*
 * Casts 2D rays against the enabled boxes and keeps a counter by which callers notice that those
 * boxes changed. OnEnable and OnDisable maintain the list that Raycast walks, and DistanceAlong
 * tests one box.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/physics/Physics.h"
#include "engine/scene/EnabledList.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Only grows. Moving a node or writing Size or Offset directly does not count here; Fit does.
std::uint64_t g_Changes = 0;

} // namespace

std::optional<RaycastHit2D> BoxCollider2D::Raycast(Vector2 origin, Vector2 direction, float maxDistance, int layerMask)
{
    // Unit length makes the distances world units, comparable with maxDistance.
    direction = direction.Normalized();
    std::optional<RaycastHit2D> nearest;
    for (BoxCollider2D* box : EnabledList<BoxCollider2D>()) {
        if (!Physics::IsInMask(*box->GetNode(), layerMask)) {
            continue;
        }
        const std::optional<float> distance = box->DistanceAlong(origin, direction);
        if (distance && *distance <= maxDistance && (!nearest || *distance < nearest->Distance)) {
            nearest = {box, origin + direction * *distance, *distance};
        }
    }
    return nearest;
}

std::optional<float> BoxCollider2D::DistanceAlong(Vector2 origin, Vector2 direction) const
{
    const Node& node = *GetNode();
    // Only the turn about z matters in the plane, so the ray is turned back by that angle alone.
    const Quaternion intoBox = Quaternion::Euler(0, 0, -node.Rotation().EulerAngles().z);
    // The box gets a depth of 1 around z = 0, where the flattened ray runs, whatever the node's z
    // scale.
    const Bounds box =
        Bounds(Vector3(Offset), Vector3(Size, 1)).Transformed(Matrix4x4::Scale(node.LossyScale().WithZ(1)));
    const std::optional<float> distance =
        box.IntersectRay({intoBox * Vector3(origin - node.Position().XY()), intoBox * Vector3(direction)});
    return distance ? std::optional(std::max(*distance, 0.0f)) : std::nullopt;
}

std::uint64_t BoxCollider2D::Changes()
{
    return g_Changes;
}

void BoxCollider2D::Fit(Vector2 size, Vector2 offset)
{
    Size = size;
    Offset = offset;
    ++g_Changes;
}

void BoxCollider2D::OnEnable()
{
    EnabledList<BoxCollider2D>().push_back(this);
    ++g_Changes;
}

void BoxCollider2D::OnDisable()
{
    std::erase(EnabledList<BoxCollider2D>(), this);
    ++g_Changes;
}

} // namespace engine
