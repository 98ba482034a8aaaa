#pragma once

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace QEL {

/// A version of the form "high.middle.low".
struct Version
{
    int high = 0;
    int middle = 0;
    int low = 0;

    Version() = default;

    /// The third piece is optional and further ones are ignored. Throws std::invalid_argument for any other text.
    explicit Version(std::string_view text);

    std::string ToString() const;

    bool operator==(const Version& other) const { return Rank() == other.Rank(); }
    std::strong_ordering operator<=>(const Version& other) const { return Rank() <=> other.Rank(); }

private:
    int64_t Rank() const { return high * int64_t{100'000'000} + middle * int64_t{10'000} + low; }
};

} // namespace QEL
