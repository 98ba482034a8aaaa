/*
 * Measures how far a contact point moves between updates and keeps the resulting force for the
 * ripple simulation to read. Enabling registers the object in the shared list of interacting
 * scripts, and disabling removes it.
 */
#include "water/dynamic/HV_InteractWithWater.h"

#include "engine/reflect/Reflect.h"
#include "engine/scene/Node.h"
#include "water/buoyancy/HV_WaterDynamicScripts.h"

#include <algorithm>
#include <cmath>

namespace HVN {

void HV_InteractWithWater::RegisterType()
{
    engine::Reflect<HV_InteractWithWater, engine::Component>("HV_InteractWithWater")
        .Field("Size", &HV_InteractWithWater::Size)
        .Field("Strength", &HV_InteractWithWater::Strength)
        .Field("Pressure", &HV_InteractWithWater::Pressure)
        .Field("Offset", &HV_InteractWithWater::Offset);
}

float HV_InteractWithWater::SizeRelativeToHeight(float size, float contactY, float waterLevel)
{
    const float distance = std::abs(contactY - waterLevel) / (size * 0.5f);
    return size * (1 - std::clamp(distance, 0.0f, 1.0f));
}

// Movement counts up to 1 metre. Moving 0.5 with strength 2 and size 5 gives 1, reduced to 0.625.
// Pressure comes off last, so an object at rest can have a negative force.
float HV_InteractWithWater::ForceOf(float moved, float strength, float size, float pressure)
{
    // The force is a displacement per frame, not a speed.
    float result = std::min(moved, 1.0f) * strength;
    if (size > 1) {
        // Large objects push with down to a quarter of the force.
        result = result + (result * 0.25f - result) * std::clamp(size / 10, 0.0f, 1.0f);
    }
    return result - pressure;
}

float HV_InteractWithWater::GetForce(float waterHeight)
{
    sizeRelativeToHeight = SizeRelativeToHeight(Size, transformPointPos.y, waterHeight);
    return force;
}

void HV_InteractWithWater::Awake()
{
    lastPos = GetNode()->Position();
}

void HV_InteractWithWater::OnEnable()
{
    HV_WaterDynamicScripts::AddInteractScript(*this);
    // Starts from the current place, so movement while disabled causes no force.
    lastPos = GetNode()->TransformPoint(Offset);
}

void HV_InteractWithWater::OnDisable()
{
    HV_WaterDynamicScripts::RemoveInteractScript(*this);
}

void HV_InteractWithWater::Update()
{
    const base::Vector3 point = GetNode()->TransformPoint(Offset);
    transformPointPos = point;
    force = ForceOf(base::Vector3::Distance(point, lastPos), Strength, Size, Pressure);
    lastPos = point;
}

} // namespace HVN
