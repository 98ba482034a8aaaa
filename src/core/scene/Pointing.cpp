#include "core/scene/Pointing.h"

#include "core/log/D.h"
#include "engine/input/Touch.h"
#include "engine/render/Camera.h"
#include "engine/ui/events/EventSystem.h"

namespace QEL::Common {
namespace {

Vector3 PointAtHeight(const Ray& ray, float y)
{
    const Vector3 point = ray.GetPoint((y - ray.origin.y) / ray.direction.y);
    return {point.x, y, point.z};
}

Ref<Node> NodeUnderneath(const PointerData& pointer, std::string_view skippedName)
{
    for (const PointerHit& hit : EventSystem::Current()->RaycastAll(pointer.Position)) {
        // An empty name skips nothing: the listener passes one, and skipping every unnamed node would hand its press
        // past the first node underneath to one further down.
        if (hit.Target != pointer.CurrentHit.Target && (skippedName.empty() || hit.Target->Name != skippedName)) {
            return hit.Target;
        }
    }
    return nullptr;
}

} // namespace

Vector3 ScreenPointToWorldXZPlane(const Ref<Camera>& camera, Vector2 screenPosition, float y)
{
    return PointAtHeight(camera->ScreenPointToRay(screenPosition), y);
}

Vector3 ViewPointToWorldXZPlane(const Ref<Camera>& camera, Vector2 viewPosition, float y)
{
    return PointAtHeight(camera->ViewportPointToRay(viewPosition), y);
}

Vector2 LastPosition(const Touch& touch)
{
    return touch.Position - touch.DeltaPosition;
}

void PassUIEvent(const PointerData& pointer, const std::function<void(const Ref<Node>&)>& deliver,
                 std::string_view skippedObjName, std::string_view debugInfo)
{
    // True while an event is being passed on, so that a pass-on never nests.
    static bool GlobalPassUIEventLock = false;
    if (GlobalPassUIEventLock) {
        D::I().Log("GlobalPassUIEventLock returned, skippedObjName={0} debugInfo={1}", skippedObjName, debugInfo);
        return;
    }
    GlobalPassUIEventLock = true;
    D::I().Log("GlobalPassUIEventLock = true, skippedObjName={0} debugInfo={1}", skippedObjName, debugInfo);
    Guarded([&] {
        if (const Ref<Node> node = NodeUnderneath(pointer, skippedObjName)) {
            deliver(node);
        }
    });
    GlobalPassUIEventLock = false;
    D::I().Log("GlobalPassUIEventLock = false, skippedObjName={0} debugInfo={1}", skippedObjName, debugInfo);
}

} // namespace QEL::Common
