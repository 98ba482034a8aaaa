/*
 * Registers the tuning of the floating tips for reflection, each field under its member name, and
 * derives from it the gap between tips that share a start point.
 */
#include "game/hud/tips/ResFloatTipsTypes.h"

#include "engine/reflect/Reflect.h"

#include <cmath>

namespace Q7::ScriptGame {

void ResFloatTipsConfig::RegisterType()
{
    Reflect<ResFloatTipsConfig, Asset>("ResFloatTipsConfig")
        .Field("MaxShowCount", &ResFloatTipsConfig::MaxShowCount)
        .Field("AnimDuration", &ResFloatTipsConfig::AnimDuration)
        .Field("AnimDistance", &ResFloatTipsConfig::AnimDistance)
        .Field("AnimFloatMoveCurve", &ResFloatTipsConfig::AnimFloatMoveCurve)
        .Field("AnimAlphaCurve", &ResFloatTipsConfig::AnimAlphaCurve)
        .Field("SamePosCheckDistance", &ResFloatTipsConfig::SamePosCheckDistance)
        .Field("SamePosMaxShowCount", &ResFloatTipsConfig::SamePosMaxShowCount)
        .Field("MaxShowCountInSameFrame", &ResFloatTipsConfig::MaxShowCountInSameFrame)
        .Field("SpeedUpRate", &ResFloatTipsConfig::SpeedUpRate);
}

int ResFloatTipsConfig::AnimIntervalInSamePos() const
{
    // Guards the division; without a positive count the tips get no gap.
    if (SamePosMaxShowCount <= 0) {
        return 0;
    }
    // Rounds up to whole milliseconds: 15 seconds over 5 tips give 3000, 10 seconds over 3 give
    // 3334.
    return static_cast<int>(std::ceil(AnimDuration / static_cast<float>(SamePosMaxShowCount) * 1000));
}

} // namespace Q7::ScriptGame
