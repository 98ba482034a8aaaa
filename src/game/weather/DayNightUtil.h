#pragma once

#include "game/Fwd.h"

#include <utility>
#include <vector>

namespace Q7::ScriptGame::Weather {

/// Maps the clock's hour to the hour that the scene is lit for: the table `dayNightTime` stretches consecutive
/// segments of the clock's day to segments of other lengths. Main thread only.
class DayNightUtil
{
public:
    /// The effect hour / 24; `effectHour` is set to the effect hour. Clock hours past the table add nothing.
    static float GetDayNightEffectProgress(float& effectHour);
    static float GetDayNightEffectProgress();
    /// The effect hour of any clock hour.
    static float EffectHourOf(float clockHour);

private:
    /// (clock hours, effect hours) per row, read once per process.
    static const std::vector<std::pair<float, float>>& HourEffectHourList();
};

} // namespace Q7::ScriptGame::Weather
