#pragma once

#include "water/Fwd.h"

#include "base/math/Vector2.h"
#include "engine/scene/Component.h"

namespace HVN {

class WaterSystem;

/// Leaves foam on the water while it is enabled: it stamps a square or a round patch into the water's foam
/// composition mask, and erases the same patch when disabled. A water without that mask ignores it. Main thread only.
class WaterSystemInteractObj : public engine::Component
{
public:
    enum class AreaType
    {
        Cube = 0,
        Sphere = 1,
    };

    static void RegisterType();

    /// Stamps foam around the position, given in metres across the mask (0 to the water's `MaskSize`), `interWidth`
    /// metres across.
    void AddFoam(base::Vector2 interPos, float interWidth);
    /// Erases the foam of that patch, the designer's included.
    void SubFoam(base::Vector2 interPos, float interWidth);

    AreaType Type = AreaType::Cube;
    float Width = 1;
    base::Vector2 InteractPosition;
    /// The water whose mask it changes; the water made last when none is set.
    base::Ref<WaterSystem> _waterSystem;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// The water, once one is known and uses a foam mask.
    WaterSystem* MaskedWater();
    /// Sets where and how large the patch is; false for a mask without size.
    bool SetPatch(WaterSystem& water, base::Vector2 interPos, float interWidth) const;
};

} // namespace HVN
