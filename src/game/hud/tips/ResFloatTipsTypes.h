#pragma once

#include "base/math/Curve.h"
#include "base/math/Vector3.h"
#include "base/text/EnumNames.h"
#include "engine/assets/Asset.h"
#include "game/Fwd.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Q7::ScriptGame {

enum class ResFloatTipsStyle
{
    Normal = 0,
};
ENUM_NAMES(ResFloatTipsStyle, Normal)

/// One floating tip, queued or playing.
struct ResFloatTipsData
{
    /// Without a value no icon shows.
    std::optional<int> IconDisplayKey;
    /// May carry colour markup.
    std::string TipsStr;
    ResFloatTipsStyle TipsStyle = ResFloatTipsStyle::Normal;
    /// In the float-tips window's root; z is 0.
    Vector3 StartPos;
    /// Local clock milliseconds at which the tip begins to show.
    std::int64_t StartTime = 0;

    friend bool operator==(const ResFloatTipsData&, const ResFloatTipsData&) = default;
};

/// The tuning of the floating resource tips, reached as `SingletonConfig<ResFloatTipsConfig>::I()`.
class ResFloatTipsConfig final : public Asset
{
public:
    static void RegisterType();

    /// Tips running at once before the queue holds back, and idle panels kept.
    int MaxShowCount = 20;
    /// Seconds of one tip.
    float AnimDuration = 15;
    /// How far a tip rises.
    float AnimDistance = 100;
    /// Over the normalised time: the share of `AnimDistance` risen.
    Curve AnimFloatMoveCurve = Curve::Linear(0, 0, 1, 1);
    Curve AnimAlphaCurve = Curve::Constant(0, 1, 1);
    /// Start points at most this far apart are one place.
    float SamePosCheckDistance = 50;
    /// Running tips at one place that speed them up.
    int SamePosMaxShowCount = 5;
    int MaxShowCountInSameFrame = 5;
    float SpeedUpRate = 2;

    int TriggerSpeedUpCount() const { return SamePosMaxShowCount; }
    /// Milliseconds between the starts of tips queued at one place.
    int AnimIntervalInSamePos() const;
};

} // namespace Q7::ScriptGame
