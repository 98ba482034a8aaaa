#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "base/object/Object.h"
#include "map/Fwd.h"

#include <optional>

namespace QEL::Map {

/// Something that the navigation's grid of dynamic obstacles holds. The grid keeps `index`: -1 while the object is
/// in no cell, else its place in its cell's list.
class DynamicGridObject : public Object
{
public:
    struct LineHit
    {
        Vector2 intersectionPoint;
        Vector2 normal;
        Vector2 edgeDirection;
        float distance = 0;
    };

    virtual int GetEntityID() const = 0;
    virtual Vector2 GetSize() const = 0;
    virtual Vector3 GetWorldPosition() const = 0;
    virtual void SetWorldPosition(Vector3 pos) = 0;
    virtual bool OverlapCircle(Vector2 center, float radius) const = 0;
    virtual bool Contains(float x, float z) const = 0;
    /// The edge that the line meets first, or none.
    virtual std::optional<LineHit> FindClosestIntersectionWithLine(Vector2 lineStart, Vector2 lineEnd) const = 0;

    int index = -1;
};

} // namespace QEL::Map
