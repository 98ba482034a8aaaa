/*
 * Splits a duration into days, hours, minutes and seconds once, in PartsOf, and lets each form
 * choose which parts to show. Unit names are looked up at each call, so the texts follow the
 * localisation in force at that moment.
 */
#include "core/time/DurationFormat.h"

#include "base/math/Scalar.h"
#include "base/text/Format.h"
#include "core/localization/LocalizationMgr.h"

#include <array>

namespace QEL::SCommon {
namespace {

/// Days, hours, minutes and seconds.
std::array<int64_t, 4> PartsOf(int64_t seconds)
{
    // 90,061 seconds give 1, 1, 1 and 1.
    return {seconds / 86'400, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60};
}

} // namespace

std::string Seconds2HMS(int64_t seconds)
{
    const auto parts = PartsOf(seconds);
    return Format("{0:00}:{1:00}:{2:00}", parts[0] * 24 + parts[1], parts[2], parts[3]);
}

std::string Seconds2DHM(int64_t seconds)
{
    constexpr std::array kUnits = {"LC_MENU_unit_time_day", "LC_MENU_unit_time_hour", "LC_MENU_unit_time_minute"};
    const auto parts = PartsOf(seconds);
    std::string text;
    for (size_t i = 0; i < kUnits.size(); ++i) {
        if (parts[i] > 0) {
            text += Concat(parts[i], LocalizationMgr::Get(kUnits[i]));
        }
    }
    return text;
}

std::string FormatTimeString(double seconds, bool showHtml, int size)
{
    constexpr std::array kUnits = {"LC_MENU_day", "LC_MENU_time_hour", "LC_MENU_time_minute", "LC_MENU_time_second"};
    const auto parts = PartsOf(std::max<int64_t>(ToInt64(seconds), 0));
    // The plain form simply leaves out argument 1, the size, so one call serves both.
    const std::string_view format = showHtml ? "{0:D2}<size= {1}>{2}</size>" : "{0:D2}{2}";
    std::string text;
    int shown = 0;
    for (size_t i = 0; i < kUnits.size() && shown < 2; ++i) {
        // When all larger parts are 0, the seconds are shown even at 0, so the text is never
        // empty. Zeros in between are skipped: 3,605 seconds show 1 hour and 5 seconds.
        const bool isLastChance = i + 1 == kUnits.size() && shown == 0;
        if (parts[i] > 0 || isLastChance) {
            text += Format(format, parts[i], size, LocalizationMgr::Get(kUnits[i]));
            ++shown;
        }
    }
    return text;
}

} // namespace QEL::SCommon
