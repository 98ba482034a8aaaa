/*
 * Keeps the enabled raycasters in a shared list and merges their hits into one ranking. Raycasters
 * join in OnEnable and leave in OnDisable, and CastAll sorts what they append by FrontRank.
 */
#include "engine/ui/events/Raycaster.h"

#include "base/log/Log.h"
#include "base/object/Immortal.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <functional>
#include <tuple>

namespace engine {
namespace {

std::vector<Ref<Raycaster>>& EnabledRaycasters()
{
    return Immortal<std::vector<Ref<Raycaster>>>();
}

/// Greater for what is drawn later. Overlay canvases follow all cameras, and stacked cameras follow their bases.
auto FrontRank(const PointerHit& hit)
{
    const Camera* const camera = hit.EventCamera.Get();
    const bool isStacked = camera && camera->RenderType == CameraRenderType::Overlay;
    // Tuples compare from left to right, so a later field matters when all before it tie. Distance
    // is negated to put the nearer hit in front: -3 is greater than -5.
    return std::tuple(!camera, isStacked, camera ? camera->Depth : 0.0f, hit.SortingOrder, -hit.Distance,
                      hit.CanvasSequence, hit.DrawOrder);
}

} // namespace

void Raycaster::RegisterType()
{
    Reflect<Raycaster, Component>("Raycaster");
}

std::vector<PointerHit> Raycaster::CastAll(Vector2 screenPoint)
{
    std::vector<PointerHit> hits;
    // Works on a copy, so that a raycaster enabled or disabled during a cast does not disturb the
    // loop.
    const std::vector<Ref<Raycaster>> raycasters = EnabledRaycasters();
    for (const Ref<Raycaster>& raycaster : raycasters) {
        Guarded([&] { raycaster->Cast(screenPoint, hits); });
    }
    // Hits of equal rank keep the order in which they were appended.
    std::ranges::stable_sort(hits, std::greater(), FrontRank);
    return hits;
}

void Raycaster::OnEnable()
{
    EnabledRaycasters().emplace_back(this);
}

void Raycaster::OnDisable()
{
    std::erase(EnabledRaycasters(), Ref<Raycaster>(this));
}

} // namespace engine
