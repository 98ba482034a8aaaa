#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace base::detail {

/// One run of a pattern letter ("yyyy", "00"), or text that stands for itself.
struct FormatPiece
{
    /// Zero for plain text.
    char Letter = 0;
    int Count = 0;
    std::string Text;
};

/// Cuts a picture of a number, date or time span into pieces. Backslashes and quotes make letters plain text.
std::vector<FormatPiece> SplitFormat(std::string_view format, std::string_view letters);

} // namespace base::detail
