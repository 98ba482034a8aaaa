/*
 * Supplies `Range` with what differs by element type: names, parsing, defaults, markers for absent
 * bounds and random draws. Dates take their own branch at compile time, and numbers go through
 * `std::numeric_limits` and `Parse`. `Create` and `Random` both have to allow for the markers,
 * which lie at the opposite end of the type from the bound they replace.
 */
#include "config/records/Ranger.h"

#include "base/random/Random.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"
#include "config/codec/Util.h"
#include "config/records/Range.h"

#include <limits>
#include <stdexcept>

namespace Cfg::inline Inner {
namespace {

template <class T>
constexpr bool kIsDate = std::is_same_v<T, DateTime>;

// Types without a specialisation below, such as `uint8_t`, get an empty name.
template <class T>
constexpr std::string_view kName;
template <>
constexpr std::string_view kName<int16_t> = "short";
template <>
constexpr std::string_view kName<int32_t> = "int";
template <>
constexpr std::string_view kName<int64_t> = "long";
template <>
constexpr std::string_view kName<float> = "float";
template <>
constexpr std::string_view kName<double> = "double";
template <>
constexpr std::string_view kName<DateTime> = "date";

} // namespace

template <class T>
std::string_view Ranger<T>::Name()
{
    return kName<T>;
}

template <class T>
Range<T> Ranger<T>::CreateDefault()
{
    if constexpr (kIsDate<T>) {
        return {DateTime::UnixEpoch(), DateTime::UnixEpoch()};
    } else {
        return {};
    }
}

template <class T>
Range<T> Ranger<T>::Create(std::string_view min, std::string_view max, bool leftOpen, bool rightOpen)
{
    const T lower = min.empty() ? MinNullValue() : ValueOf(min);
    const T upper = max.empty() ? MaxNullValue() : ValueOf(max);
    // Order is checked only between two written bounds. With an absent one the marker would fail
    // the test: "(0,]" has the upper value -2147483648 for an int. Equal bounds pass, even in
    // "[5,5)", which holds nothing.
    if (!min.empty() && !max.empty() && upper < lower) {
        throw std::invalid_argument(Concat("min > max : ", min, " > ", max));
    }
    return {lower, upper, leftOpen, rightOpen};
}

template <class T>
T Ranger<T>::ValueOf(std::string_view text)
{
    if constexpr (kIsDate<T>) {
        return Util::StrToDateTime(text);
    } else {
        return Parse<T>(text);
    }
}

template <class T>
T Ranger<T>::MinNullValue()
{
    if constexpr (kIsDate<T>) {
        return DateTime::MaxValue();
    } else {
        return std::numeric_limits<T>::max();
    }
}

template <class T>
T Ranger<T>::MaxNullValue()
{
    if constexpr (kIsDate<T>) {
        return DateTime::MinValue();
    } else {
        // For floating types `min()` is the smallest positive normal value, so `lowest()` is
        // needed to get the most negative.
        return std::numeric_limits<T>::lowest();
    }
}

template <class T>
T Ranger<T>::Random(T min, T max, bool leftOpen, bool rightOpen)
{
    if constexpr (std::is_integral_v<T> && sizeof(T) < sizeof(int64_t)) {
        // Markers are replaced by the type's real limits before any arithmetic. For [3,10),
        // `first` is 3 and `count` is 10 - 1 - 3 + 1 = 7, giving 3 to 9. For (5,6), `count` is 0
        // and the result is 5. The sums are 64 bits wide because a full int range has 2^32 values,
        // which is also why long is excluded.
        const T lower = IsMinNull(min) ? std::numeric_limits<T>::lowest() : min;
        const T upper = IsMaxNull(max) ? std::numeric_limits<T>::max() : max;
        const int64_t first = int64_t{lower} + leftOpen;
        const int64_t count = int64_t{upper} - rightOpen - first + 1;
        return count > 0 ? static_cast<T>(first + base::Random::NextBits() % count) : lower;
    } else {
        throw std::logic_error(Format("nothing can be drawn from a range of {0}", Name()));
    }
}

template struct Ranger<uint8_t>;
template struct Ranger<int16_t>;
template struct Ranger<int32_t>;
template struct Ranger<int64_t>;
template struct Ranger<float>;
template struct Ranger<double>;
template struct Ranger<DateTime>;

} // namespace Cfg::inline Inner
