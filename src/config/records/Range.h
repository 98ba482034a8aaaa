#pragma once

#include "config/Fwd.h"

#include <string>
#include <string_view>

namespace Cfg::inline Inner {

/// An interval that designers write as "[3,10)" or "(0,]": each end is closed, open or absent.
/// `T` is one of the types that have a `Ranger`.
template <class T>
class Range
{
public:
    /// [0,0]
    Range() = default;
    Range(T min, T max, bool leftOpen = false, bool rightOpen = false)
        : m_Min(min), m_Max(max), m_LeftOpen(leftOpen), m_RightOpen(rightOpen)
    {}

    /// Reads a constant's text; the empty one is the type's default range. Throws `std::invalid_argument` when
    /// `valType` does not name `T` or the bounds are the wrong way round, and `FormatError` for a malformed text.
    static Range AsRange(std::string_view valType, std::string_view format);
    /// Reads a row's text. Here the empty one has no bounds, and the order of the bounds is not checked.
    void Decode(ByteReader& reader);

    /// An absent bound shows as its `Ranger`'s marker, here and in `ToString`.
    T Min() const { return m_Min; }
    T Max() const { return m_Max; }

    bool Check(T value) const;
    T Random() const;

    std::string ToString() const;
    /// The text that `Decode` reads back as this range.
    std::string ToSourceText() const;

    bool operator==(const Range&) const = default;

private:
    std::string Bracketed(std::string_view min, std::string_view max) const;

    T m_Min{};
    T m_Max{};
    bool m_LeftOpen = false;
    bool m_RightOpen = false;
};

} // namespace Cfg::inline Inner
