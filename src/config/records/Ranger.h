#pragma once

#include "base/time/DateTime.h"
#include "config/Fwd.h"

#include <cstdint>
#include <string_view>

namespace Cfg::inline Inner {

template <class T>
class Range;

/// What a `Range` needs to know of its element type. It exists for the seven types below. For any thread.
template <class T>
struct Ranger
{
    /// What `Range::AsRange` calls the type; a byte has no name.
    static std::string_view Name();

    /// [0,0], or the first of January 1970 at both ends.
    static Range<T> CreateDefault();
    /// An empty text is an absent bound. Throws `std::invalid_argument` when the bounds are the wrong way round.
    static Range<T> Create(std::string_view min, std::string_view max, bool leftOpen, bool rightOpen);
    static T ValueOf(std::string_view text);

    /// An absent lower bound is stored as the type's greatest value, and an absent upper bound as its least.
    static T MinNullValue();
    static T MaxNullValue();
    static bool IsMinNull(T min) { return min == MinNullValue(); }
    static bool IsMaxNull(T max) { return max == MaxNullValue(); }

    /// A range that holds no value gives its lower bound. Throws `std::logic_error` for all but byte, short and int.
    static T Random(T min, T max, bool leftOpen, bool rightOpen);
};

using Byt = Ranger<uint8_t>;
using Srt = Ranger<int16_t>;
using Int = Ranger<int32_t>;
using Lng = Ranger<int64_t>;
using Flt = Ranger<float>;
using Dub = Ranger<double>;
using Date = Ranger<DateTime>;

} // namespace Cfg::inline Inner
