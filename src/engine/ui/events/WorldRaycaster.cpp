/*
 * Sends a ray from the camera on its node through the screen point and appends a hit for each
 * collider found up to the far plane.
 */
#include "engine/ui/events/WorldRaycaster.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"

namespace engine {

void WorldRaycaster::RegisterType()
{
    Reflect<WorldRaycaster, Raycaster>("WorldRaycaster")
        .Field("LayerMask", &WorldRaycaster::LayerMask)
        .Requires<Camera>();
}

void WorldRaycaster::Cast(Vector2 screenPoint, std::vector<PointerHit>& hits) const
{
    const Ref<Camera> camera = GetNode()->GetComponent<Camera>();
    if (!camera) {
        return;
    }
    const Ray ray = camera->ScreenPointToRay(screenPoint);
    // A layer must be set in both masks. The default of -1 has all bits set and leaves the choice
    // to the camera.
    for (const RaycastHit& hit : Physics::RaycastAll(ray, kInfinity, LayerMask & camera->CullingMask)) {
        // The ray has no end, so the far plane is applied here, to the same viewport depth that
        // canvas hits are measured by.
        const float distance = camera->WorldToViewportPoint(hit.Point).z;
        if (distance <= camera->FarClipPlane) {
            hits.push_back({
                .Target = hit.Target->GetNode(),
                .EventCamera = camera,
                .ScreenPosition = screenPoint,
                .WorldPosition = hit.Point,
                .Distance = distance,
            });
        }
    }
}

} // namespace engine
