#pragma once

#include <cctype>
#include <string>
#include <string_view>

namespace test {

/// The name of a row of a table of cases, as gtest takes it for a parameterised test: the letters and digits of the
/// words that describe the row.
inline std::string RowName(std::string_view words)
{
    std::string name;
    for (const char letter : words) {
        if (std::isalnum(static_cast<unsigned char>(letter)) != 0) {
            name += letter;
        }
    }
    return name;
}

} // namespace test
