/*
 * Turns the clock's hour into the hour used for lighting by walking the configured segments in
 * table order and adding up their stretched lengths. DayNightCycle reads the result each frame as
 * a share of the day.
 */
#include "game/weather/DayNightUtil.h"

#include "config/store/FromTables.h"
#include "config/tables/weather.h"
#include "core/log/D.h"
#include "game/weather/DayNightModule.h"

#include <algorithm>

namespace Q7::ScriptGame::Weather {

namespace {

std::vector<std::pair<float, float>> StretchedHours()
{
    std::vector<std::pair<float, float>> pairs;
    for (const Ptr<XCfg::dayNightTime>& row : XCfg::dayNightTime::I().All()) {
        pairs.emplace_back(row->StdRange, row->NewRange);
    }
    return pairs;
}

} // namespace

const std::vector<std::pair<float, float>>& DayNightUtil::HourEffectHourList()
{
    return Cfg::FromTables<&StretchedHours>("DayNight.StretchedHours");
}

float DayNightUtil::EffectHourOf(float clockHour)
{
    const std::vector<std::pair<float, float>>& pairs = HourEffectHourList();
    float effectHour = 0;
    float h = clockHour;
    for (size_t index = 0; h > 0 && index < pairs.size(); ++index) {
        const auto [std, stretched] = pairs[index];
        // A zero length would be the divisor below, so the row is logged and adds nothing.
        if (std == 0) {
            D::Error("index:{0} 游戏时间为0，请检查dayNightTime配置", index);
            continue;
        }
        // Passed segments count in full, the last one by its used share: with rows (6, 8) and (12,
        // 10), hour 9 gives 8 + 10 * 3 / 12 = 10.5.
        effectHour += stretched * std::min(h, std) / std;
        h -= std;
    }
    return effectHour;
}

float DayNightUtil::GetDayNightEffectProgress(float& effectHour)
{
    effectHour = EffectHourOf(DayNightModule::I().DayHour);
    return effectHour / DayNightModule::HoursPerDay;
}

float DayNightUtil::GetDayNightEffectProgress()
{
    float effectHour = 0;
    return GetDayNightEffectProgress(effectHour);
}

} // namespace Q7::ScriptGame::Weather
