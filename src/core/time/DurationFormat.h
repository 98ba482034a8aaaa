#pragma once

#include <cstdint>
#include <string>

/// Durations as the player reads them. Main thread only.
namespace QEL::SCommon {

/// "hh:mm:ss", whose hours go on past a day, so that a long wait never reads as a short one. A negative duration has
/// negative fields.
std::string Seconds2HMS(int64_t seconds);

/// The days, hours and minutes that are above 0, each with its localised unit. Below a minute it is empty.
std::string Seconds2DHM(int64_t seconds);

/// The first two units that are not 0. With `showHtml` the unit names are set in the font size `size`.
std::string FormatTimeString(double seconds, bool showHtml = true, int size = 20);

} // namespace QEL::SCommon
