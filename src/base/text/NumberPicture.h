#pragma once

#include "base/text/Decimal.h"

#include <string>
#include <string_view>

namespace base::detail {

/// Writes a number after a picture such as "00", "0.##", "#,0" or "0%". Up to three sections, parted by ";", serve
/// positive numbers, negative numbers and zero.
std::string FormatPicture(const Decimal& number, std::string_view picture);

/// "1234567" becomes "1,234,567".
std::string GroupThousands(std::string digits);

} // namespace base::detail
