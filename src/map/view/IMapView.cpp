/*
 * Keeps one current view for the whole program and answers the two position queries through
 * MapCamera alone, so implementations need not repeat them.
 */
#include "map/view/IMapView.h"

#include "base/object/Immortal.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "map/view/GroundProjection.h"
#include "map/view/NoMapView.h"

namespace QEL::Map {

namespace {

struct Views
{
    Ref<IMapView> Installed;
    NoMapView NoMap;
};

} // namespace

IMapView& IMapView::Current()
{
    Views& views = Immortal<Views>();
    return views.Installed ? *views.Installed : views.NoMap;
}

void IMapView::Install(Ref<IMapView> view)
{
    Immortal<Views>().Installed = std::move(view);
}

Vector3 IMapView::GetMapHitPosition(Vector2 screenPosition) const
{
    return Utils::FromScreenToWorldPosition(screenPosition, MapCamera());
}

Ref<Node> IMapView::Raycast(Vector3 worldPosition) const
{
    const Ref<Camera> camera = MapCamera();
    if (!camera) {
        return nullptr;
    }
    const Vector3 eye = camera->GetNode()->Position();
    // The offset from the eye only sets the ray's direction. No length is passed, so the collider
    // found need not lie at the point.
    const std::optional<RaycastHit> hit = Physics::Raycast(Ray(eye, worldPosition - eye));
    return hit ? hit->Target->GetNode() : nullptr;
}

} // namespace QEL::Map
