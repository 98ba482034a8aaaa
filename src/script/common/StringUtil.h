#pragma once

#include <cstdint>
#include <string>

namespace Q7::ScriptCore {

namespace StringUtil {

/// "1,200/5,000", each number in a colour tag when its colour is given.
std::string ToItemFormat(std::int64_t curVal, std::int64_t maxVal, const std::string& curColor = {},
                         const std::string& maxColor = {});

} // namespace StringUtil

} // namespace Q7::ScriptCore
