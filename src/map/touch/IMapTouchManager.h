#pragma once

#include "base/object/Ptr.h"
#include "map/touch/IMapTouch.h"

namespace QEL::Map {

/// Where the map engine reads its touches. The host installs one through `MapModule`.
class IMapTouchManager
{
public:
    virtual ~IMapTouchManager() = default;

    virtual int touchCount() const = 0;
    virtual Ptr<IMapTouch> GetTouch(int index) const = 0;
};

/// Stands between the map and the installed touches, for instance to replay recorded ones.
class IMapTouchHijacker
{
public:
    virtual ~IMapTouchHijacker() = default;

    virtual int touchCount(const IMapTouchManager* installed) const = 0;
    virtual Ptr<IMapTouch> GetTouch(const IMapTouchManager* installed, int index) const = 0;
};

} // namespace QEL::Map
