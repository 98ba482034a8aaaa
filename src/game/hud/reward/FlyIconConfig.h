#pragma once

#include "engine/assets/Asset.h"
#include "game/Fwd.h"

#include <cstdint>
#include <vector>

namespace Q7::ScriptGame::FlyIcon {

/// The tuning of the flying reward icons, reached as `SingletonConfig<FlyIconConfig>::I()`.
class FlyIconConfig final : public Asset
{
public:
    /// Amounts in [`MinNum`, `MaxNum`) show `ShowNum` icons.
    struct IntervalScale
    {
        std::int64_t MinNum = 0;
        std::int64_t MaxNum = 0;
        std::int64_t ShowNum = 0;
    };

    /// How many icons the amounts of one resource show.
    struct RssNumScale
    {
        std::int64_t RssId = 0;
        std::vector<IntervalScale> IntervalScale;
    };

    static void RegisterType();

    /// Seconds of the spreading phase.
    float ExplosionTime = 0.5f;
    /// Screen units of the disc in which the icons spread.
    float ExplosionRadius = 80;
    /// Seconds between spreading and flying.
    float DelayTime = 0.5f;
    float FlyTime = 1;
    float RssIconScale = 1;
    float ItemIconScale = 1;
    /// The resources that fly to the HUD's wood counter.
    std::vector<std::int64_t> RssInHud;
    std::vector<RssNumScale> RssNumScales;
};

} // namespace Q7::ScriptGame::FlyIcon
