#pragma once

#include "base/text/FormatArg.h"
#include "base/text/FormatError.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

namespace base {

/// Format() for arguments whose number is known only at run time.
std::string FormatList(std::string_view format, std::span<const FormatArg> args);
std::string FormatList(std::string_view format, std::span<const std::string> args);

/// Fills the places "{index[,width][:format]}" of a composite format; "{{" and "}}" stand for braces.
/// See ToString() for the formats of a place. Throws FormatError for a malformed place or a missing argument.
template <class... Args>
std::string Format(std::string_view format, const Args&... args)
{
    const std::array<FormatArg, sizeof...(Args)> erased{FormatArg(args)...};
    return FormatList(format, std::span<const FormatArg>(erased));
}

/// The texts of all arguments, one after the other.
template <class... Args>
std::string Concat(const Args&... args)
{
    std::string text;
    ((text += ToString(args)), ...);
    return text;
}

} // namespace base
