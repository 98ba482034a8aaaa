#pragma once

#include "base/math/Vector2.h"
#include "base/math/Vector3.h"
#include "map/Fwd.h"
#include "map/lod/KeepScale.h"

#include <vector>

namespace QEL::Map {

class IBuildingElement;

/// An element of a building group, held by reference: it tests false once the element's component is gone.
using ElementRef = Ref<IBuildingElement>;

/// One member of a group of buildings whose visibility its building detail-level manager decides: a building, a
/// wall, a resource object. Main thread.
class IBuildingElement
{
public:
    virtual ~IBuildingElement() = default;

    /// The instance id of the element's node; tells elements apart.
    virtual int id() = 0;
    virtual bool isVisible() = 0;
    virtual bool isMainBuilding() = 0;
    virtual bool isAtFinalPosition() = 0;
    virtual float upperHeight() = 0;
    virtual float lowerHeight() = 0;
    virtual void SetVisible(bool visible) = 0;
    /// Higher gives way first when two overlap.
    virtual int GetPriority() = 0;
    virtual void UpdateCity() = 0;
    virtual void ClearPotentialCollidableList() = 0;
    virtual void AddPotentialCollidableBuilding(const ElementRef& element) = 0;
    /// Records a collision that the manager saw; elements without a recorder ignore it.
    virtual void AddCollision(const ElementRef& element) = 0;
    /// The element's own candidates for the collision check; none means every element of the group.
    virtual const std::vector<ElementRef>* GetCollisionList() = 0;
    /// Draws the element's collision shapes for developers while the debug lines are on; nothing by default.
    virtual void DrawDebugLines() {}
};

/// An element that scales with the camera height.
class IBuilding : public virtual IBuildingElement
{
public:
    virtual float scaledColliderRadius() = 0;
    /// The radius bound of the potential-collision lists.
    virtual float maxColliderRadius() = 0;
    virtual Vector3 colliderCenter() = 0;
    /// (minimum, maximum) camera height of the element's keep-scale settings.
    virtual Vector2 GetCameraHeightRange() = 0;
    virtual float GetMaxCameraHeightWhenCityIsInCenter() = 0;
    /// The element moves from `startPos` (world) to `endPos` (in `cityRoot`'s space) as the camera rises through
    /// `cameraHeightRange`.
    virtual void SetMoveInfo(Vector3 startPos, Vector3 endPos, Vector2 cameraHeightRange,
                             const Ref<Node>& cityRoot) = 0;
    virtual void AddPassUpperHeightLimitEvent(HeightLimitHandler handler) = 0;
    virtual void AddPassLowerHeightLimitEvent(HeightLimitHandler handler) = 0;
    virtual void RemovePassUpperHeightLimitEvent(const Object* owner) = 0;
    virtual void RemovePassLowerHeightLimitEvent(const Object* owner) = 0;
};

/// A resource object that never rescales.
class IResourceNoLOD : public virtual IBuildingElement
{
public:
    virtual float scaledColliderRadius() = 0;
    virtual Vector3 colliderCenter() = 0;
};

} // namespace QEL::Map
