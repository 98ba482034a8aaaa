/*
 * Pads numbers with zeros, and pads a fraction to seven digits before cutting it, so 500 ticks in
 * five digits give "00005".
 */
#include "base/time/TimePieces.h"

#include "base/text/Strings.h"
#include "base/time/TimeSpan.h"

namespace base::detail {

std::string ZeroPadded(int64_t value, int digits)
{
    return PadLeft(std::to_string(value), static_cast<size_t>(digits), '0');
}

std::string FractionOfSecond(int64_t ticks, int digits)
{
    return ZeroPadded(ticks % TimeSpan::TicksPerSecond, 7).substr(0, static_cast<size_t>(digits));
}

} // namespace base::detail
