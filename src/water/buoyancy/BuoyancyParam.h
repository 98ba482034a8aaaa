#pragma once

#include "water/Fwd.h"

namespace HVN {

/// The force settings that floating bodies share, in a calm and a storm set.
struct BuoyancyParam
{
    float StaticDensity = 330;
    float StaticDrag = 8;
    float StaticAngularDrag = 35;
    float StaticMass = 1;
    /// The height of the centre of mass in the body's frame.
    float StaticCenterOfMass = -3;
    float StaticNormalForce = 3;
    float StaticDamper = 0.5f;
};

} // namespace HVN
