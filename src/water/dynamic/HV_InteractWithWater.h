#pragma once

#include "water/Fwd.h"

#include "base/math/Vector3.h"
#include "engine/scene/Component.h"

namespace HVN {

/// Makes its object push the water's ripples: each frame it measures how far its point of contact moved and turns that
/// into a force, which the ripple simulation draws where the object meets the water. Main thread only.
class HV_InteractWithWater : public engine::Component
{
public:
    static void RegisterType();

    /// Sets the size relative to that water level, and gives the force of this frame.
    float GetForce(float waterHeight);
    float GetIntersectionSize() const { return sizeRelativeToHeight; }
    /// The disturbance's size scaled by how near the contact point is to the water: nothing at half the size or more
    /// above or below it.
    static float SizeRelativeToHeight(float size, float contactY, float waterLevel);
    /// The force of a contact point that moved `moved` metres in this frame.
    static float ForceOf(float moved, float strength, float size, float pressure);

    /// Diameter of the disturbance, in metres.
    float Size = 0.15f;
    float Strength = 1;
    /// Taken off the force every frame.
    float Pressure = 0;
    /// The point of contact, in the object's own frame.
    base::Vector3 Offset;

    float force = 0;
    float sizeRelativeToHeight = 0;
    base::Vector3 transformPointPos;
    base::Vector3 lastPos;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

} // namespace HVN
