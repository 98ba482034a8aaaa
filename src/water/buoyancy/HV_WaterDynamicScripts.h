#pragma once

#include "water/Fwd.h"

#include "base/object/Ref.h"

#include <vector>

namespace HVN {

class HV_Buoyancy;

/// The process-wide list of enabled buoyant objects, in the order in which they were enabled. Main thread only.
class HV_WaterDynamicScripts
{
public:
    static constexpr int DefaultBuoyancyCapacity = 2;

    /// Appends it unless it is listed.
    static void AddBuoyancyScript(HV_Buoyancy& script);
    static void RemoveBuoyancyScript(HV_Buoyancy& script);
    /// Without those that have been destroyed meanwhile.
    static const std::vector<base::Ref<HV_Buoyancy>>& GetBuoyancyScripts();
    static bool IsRequiredBuoyancyRendering() { return !GetBuoyancyScripts().empty(); }

    // TODO(feature): the objects that push the water's dynamic waves, listed beside these.
};

} // namespace HVN
