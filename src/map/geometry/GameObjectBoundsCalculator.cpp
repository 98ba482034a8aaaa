/*
 * Measures an object by merging the bounds of its parts into one box, optionally with the node's
 * local transform reset while it measures. CalculateRect takes the box from CalculateBounds and
 * flattens it to the ground. An object whose box has no extent gets a large default cube, which
 * CalculateRect flattens like any other box.
 */
#include "map/geometry/GameObjectBoundsCalculator.h"

#include "core/log/D.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "map/core/Map.h"
#include "map/utils/Utils.h"

namespace QEL::Map {
namespace {

/// Grows the bounds around a part, or takes the part while the bounds are still of no size.
void Gather(Bounds& bounds, const Bounds& part)
{
    // Without this case the empty starting box would be merged in and stretch the result towards
    // its own position. A first part of no size is likewise replaced by the next part.
    if (bounds.Size().SqrMagnitude() < 9.9999994e-11f) {
        bounds = part;
    } else {
        bounds.Encapsulate(part);
    }
}

Bounds Measure(const Ref<Node>& obj)
{
    Bounds bounds;
    for (const Ref<Renderer>& renderer : obj->GetComponentsInChildren<Renderer>(true)) {
        Gather(bounds, renderer->WorldBounds());
    }
    for (const Ref<MeshCollider>& collider : obj->GetComponentsInChildren<MeshCollider>(true)) {
        if (collider->SharedMesh) {
            Gather(bounds, Utils::TransformBounds(collider->SharedMesh->LocalBounds(), collider->GetNode()));
        }
    }
    for (const Ref<ParticleSystem>& particles : obj->GetComponentsInChildren<ParticleSystem>(true)) {
        // The cube is given in the node's local space, so the node's scale stretches it.
        Gather(bounds, Utils::TransformBounds(Bounds({}, Vector3::One * 20), particles->GetNode()));
    }
    return bounds;
}

} // namespace

GameObjectBoundsCalculator::Measured GameObjectBoundsCalculator::CalculateBounds(const Ref<Node>& obj,
                                                                                 bool resetTransform)
{
    if (!obj) {
        // No object gives empty bounds, not the cube of 10000, though the flag is set here too.
        return {{}, true};
    }
    const Vector3 position = obj->LocalPosition();
    const Quaternion rotation = obj->LocalRotation();
    const Vector3 scale = obj->LocalScale();
    if (resetTransform) {
        obj->SetLocalPosition({});
        obj->SetLocalRotation({});
        obj->SetLocalScale(Vector3::One);
    }
    Measured measured{Measure(obj), false};
    if (resetTransform) {
        obj->SetLocalPosition(position);
        obj->SetLocalRotation(rotation);
        obj->SetLocalScale(scale);
    }
    // All three extents must be zero: a flat object that still has width keeps its own bounds.
    if (measured.bounds.extents == Vector3::Zero) {
        measured = {Bounds({}, Vector3::One * 10000), true};
    }
    return measured;
}

Rect GameObjectBoundsCalculator::CalculateRect(const Ref<Node>& obj, bool resetTransform)
{
    if (!obj) {
        const Ptr<Map> map = Map::currentMap();
        D::Error("{0}: invalid obj", map ? map->name() : std::string());
        return {};
    }
    return Utils::BoundsToRect(CalculateBounds(obj, resetTransform).bounds);
}

} // namespace QEL::Map
