#pragma once

#include <cstdint>
#include <string>

// What the texts of dates and of time spans share.
namespace base::detail {

std::string ZeroPadded(int64_t value, int digits);
/// The first digits of the part of a second in a tick count that is not negative.
std::string FractionOfSecond(int64_t ticks, int digits);

} // namespace base::detail
