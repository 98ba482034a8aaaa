#pragma once

#include "water/Fwd.h"

#include "base/math/Vector3.h"
#include "base/object/Ref.h"

#include <vector>

namespace HVN {

class HV_Buoyancy;
class HV_InteractWithWater;

/// The process-wide lists of enabled objects that push the water's ripples and of enabled buoyant objects, each in
/// the order in which they were enabled. Main thread only.
class HV_WaterDynamicScripts
{
public:
    static constexpr int DefaultInteractWavesCapacity = 2;
    static constexpr int DefaultBuoyancyCapacity = 2;

    /// Appends it unless it is listed.
    static void AddInteractScript(HV_InteractWithWater& script);
    static void RemoveInteractScript(HV_InteractWithWater& script);
    static const std::vector<base::Ref<HV_InteractWithWater>>& GetInteractScripts();
    /// The listed objects strictly closer than `areaSize` to `areaPos`, in list order, from the front of one array
    /// that is reused; entries from `endIdx` on are left from earlier queries and mean nothing.
    static const std::vector<base::Ref<HV_InteractWithWater>>& GetInteractScriptsInArea(base::Vector3 areaPos,
                                                                                        float areaSize, int& endIdx);

    /// Appends it unless it is listed.
    static void AddBuoyancyScript(HV_Buoyancy& script);
    static void RemoveBuoyancyScript(HV_Buoyancy& script);
    /// Without those that have been destroyed meanwhile.
    static const std::vector<base::Ref<HV_Buoyancy>>& GetBuoyancyScripts();
    static bool IsRequiredBuoyancyRendering() { return !GetBuoyancyScripts().empty(); }
};

} // namespace HVN
