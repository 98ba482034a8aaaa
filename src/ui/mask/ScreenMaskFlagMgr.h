#pragma once

#include "base/object/Callback.h"
#include "base/text/EnumNames.h"
#include "ui/Fwd.h"

namespace QEL::UI {

/// The reasons for blocking the whole screen; a set of flags.
enum class ScreenMaskFlag
{
    None = 0,
    Default = 2,
    BuildingEntering = 4,
    CityPopUp = 8,
    AfterBlackEdge = 16,
    VillageRescued = 32,
    CameraMoving = 64,
    ShadowTroopGuide = 128,
    RescueVillage = 256,
    VillageTribeActive = 512,
    IAPTimeCardAnim = 1024,
    BuildingCreateMenuEntering = 2048,
};
ENUM_NAMES(ScreenMaskFlag, None, Default, BuildingEntering, CityPopUp, AfterBlackEdge, VillageRescued, CameraMoving,
           ShadowTroopGuide, RescueVillage, VillageTribeActive, IAPTimeCardAnim, BuildingCreateMenuEntering)

/// Keeps `UIGlobalScreenMask` open for as long as there is a reason. Main thread only.
class ScreenMaskFlagMgr
{
public:
    static ScreenMaskFlag ShowFlags();
    static void SetShowFlags(ScreenMaskFlag flags);

    /// With a duration above 0 the change is undone after that many seconds, unless the same flag is set again first.
    static void SetState(ScreenMaskFlag flag, bool state, float duration = -1, const Action<>& onTimeEnd = {});

private:
    static void OnFlagsChange();
};

} // namespace QEL::UI
