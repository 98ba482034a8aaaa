/*
 * Keeps two handler lists, one for detail-level changes and one for zoom changes, and passes each
 * change from the map front end on to them. Init makes a controller that owns the subscription and
 * subscribes through MapMgr; the callback then walks the handlers. The handlers do not depend on
 * the subscription, so subscribing again keeps them.
 */
#include "map/frontend/MapChangeRegistries.h"

#include "base/object/Immortal.h"
#include "map/core/Map.h"
#include "map/frontend/MapLayerLOD.h"
#include "map/frontend/MapMgr.h"

#include <algorithm>
#include <vector>

namespace QEL::Map {
namespace {

/// The owner of one registry's subscription.
class ChangeController final : public Object
{};

template <class Handler>
struct Registry
{
    // Its presence is also what `initialized()` reports.
    Ptr<ChangeController> controller;
    /// In the list of the layer or map that was current when it was made.
    Subscription subscription;
    // Raw pointers in order of registration; the registry does not own them.
    std::vector<Handler*> handlers;

    void Add(Handler* handler)
    {
        // Null and a handler already listed are ignored, so one Unregister undoes repeated calls
        // of Register.
        if (handler && std::find(handlers.begin(), handlers.end(), handler) == handlers.end()) {
            handlers.push_back(handler);
        }
    }
    void Remove(Handler* handler) { std::erase(handlers, handler); }

    /// A handler may unregister itself, or another, while the change is passed on.
    template <class Call>
    void Notify(const Call& call) const
    {
        // The copy keeps the loop valid while `handlers` changes, and the look-up skips those
        // removed meanwhile: if A unregisters B during its own call, B is not called. A handler
        // added during the pass waits for the next change.
        const std::vector<Handler*> snapshot = handlers;
        for (Handler* handler : snapshot) {
            if (std::find(handlers.begin(), handlers.end(), handler) != handlers.end()) {
                call(*handler);
            }
        }
    }
};

struct LodRegistry : Registry<IMapLodChangeHandler>
{};

struct ZoomRegistry : Registry<IMapZoomChangeHandler>
{};

LodRegistry& Lod()
{
    return Immortal<LodRegistry>();
}

ZoomRegistry& Zoom()
{
    return Immortal<ZoomRegistry>();
}

void SubscribeLod()
{
    LodRegistry& registry = Lod();
    // Cancelled first, so that the old subscription cannot deliver beside the new one and pass a
    // change on twice.
    registry.subscription.Cancel();
    registry.subscription =
        MapMgr::SubscribeMapLODChange(Action<int32_t, float>(registry.controller, [](int32_t lod, float height) {
            Lod().Notify([&](IMapLodChangeHandler& handler) { handler.OnLodChange(lod, height); });
        }));
}

void SubscribeZoom()
{
    ZoomRegistry& registry = Zoom();
    registry.subscription.Cancel();
    registry.subscription = MapMgr::SubscribeZoomChange(Action<float>(registry.controller, [](float zoom) {
        Zoom().Notify([&](IMapZoomChangeHandler& handler) { handler.OnZoomChanged(zoom); });
    }));
}

} // namespace

void MapLodChangeRegistry::Init()
{
    if (!Lod().controller) {
        Lod().controller = New<ChangeController>();
    }
    SubscribeLod();
}

bool MapLodChangeRegistry::initialized()
{
    return bool(Lod().controller);
}

void MapLodChangeRegistry::Register(IMapLodChangeHandler* handler)
{
    Lod().Add(handler);
}

void MapLodChangeRegistry::Unregister(IMapLodChangeHandler* handler)
{
    Lod().Remove(handler);
}

void MapLodChangeRegistry::Reset()
{
    // The controller goes too, so `initialized()` is false again until the next Init.
    Lod() = {};
}

void MapZoomChangeRegistry::Init()
{
    if (!Zoom().controller) {
        Zoom().controller = New<ChangeController>();
    }
    SubscribeZoom();
}

bool MapZoomChangeRegistry::initialized()
{
    return bool(Zoom().controller);
}

void MapZoomChangeRegistry::ResetEvent()
{
    // Without a controller the new subscription would have no owner.
    if (initialized()) {
        SubscribeZoom();
    }
}

void MapZoomChangeRegistry::Register(IMapZoomChangeHandler* handler)
{
    Zoom().Add(handler);
}

void MapZoomChangeRegistry::Unregister(IMapZoomChangeHandler* handler)
{
    Zoom().Remove(handler);
}

void MapZoomChangeRegistry::Reset()
{
    Zoom() = {};
}

} // namespace QEL::Map
