#pragma once

#include "water/Fwd.h"

#include "base/math/Vector3.h"

namespace HVN {

/// The water's answer at one point: its surface height, as the y of `Position`, and its normal.
struct HV_WaterSurfaceData
{
    /// False when the point fell outside the baked grid: keep what was known before.
    bool IsActualDataReady = false;
    base::Vector3 Position;
    /// As baked, not renormalised.
    base::Vector3 Normal = base::Vector3::Up;
};

} // namespace HVN
