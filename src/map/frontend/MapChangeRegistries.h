#pragma once

#include "map/Fwd.h"

#include <cstdint>

namespace QEL::Map {

class IMapLodChangeHandler
{
public:
    virtual ~IMapLodChangeHandler() = default;
    virtual void OnLodChange(int32_t lod, float height) = 0;
};

class IMapZoomChangeHandler
{
public:
    virtual ~IMapZoomChangeHandler() = default;
    virtual void OnZoomChanged(float zoom) = 0;
};

/// Passes the map front end's detail-level changes on to its handlers. `Init` subscribes to the current map's
/// detail-level layer; the front end calls it at every load, so that the handlers follow the map that is current.
/// A handler unregisters before it goes. Main thread.
class MapLodChangeRegistry
{
public:
    static void Init();
    static bool initialized();
    /// Accepted before `Init` too, which a world map that never loads through the front end leaves out: the handler
    /// hears the changes from the first `Init` on.
    static void Register(IMapLodChangeHandler* handler);
    static void Unregister(IMapLodChangeHandler* handler);
    /// Forgets the handlers and the subscription.
    static void Reset();
};

/// Passes the current map's zoom changes on to its handlers, like `MapLodChangeRegistry`.
class MapZoomChangeRegistry
{
public:
    static void Init();
    static bool initialized();
    /// Subscribes again, to the map that is current now; nothing before `Init`.
    static void ResetEvent();
    /// Accepted before `Init` too: the handler hears the changes from the first `Init` on.
    static void Register(IMapZoomChangeHandler* handler);
    static void Unregister(IMapZoomChangeHandler* handler);
    static void Reset();
};

} // namespace QEL::Map
