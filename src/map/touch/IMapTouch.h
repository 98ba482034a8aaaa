#pragma once

#include "base/math/Vector2.h"
#include "map/Fwd.h"

namespace QEL::Map {

enum class MapTouchState
{
    /// It began in this frame.
    Touch = 0,
    Touching = 1,
    /// Lifted or cancelled.
    Release = 2,
};

/// The last few places of a finger.
class IMapTouchHistory
{
public:
    virtual ~IMapTouchHistory() = default;

    /// Tells whether the point counts as a move.
    virtual bool AddPoint(Vector2 point) = 0;
    virtual Vector2 current() const = 0;
};

/// One finger as the map sees it, from its press to its release. Positions are in screen pixels.
class IMapTouch
{
public:
    virtual ~IMapTouch() = default;

    virtual Vector2 position() const = 0;
    virtual Vector2 lastPosition() const = 0;
    virtual MapTouchState state() const = 0;
    virtual const IMapTouchHistory& history() const = 0;
    virtual bool isMoved() const = 0;
    virtual int fingerId() const = 0;
    virtual Vector2 scrollDelta() const = 0;

    /// Whether the UI under the press keeps its clicks from the map.
    virtual bool blockUIClick() const = 0;
    /// Whether the UI under the press keeps its drags from the map.
    virtual bool blockUIDrag() const = 0;
};

} // namespace QEL::Map
