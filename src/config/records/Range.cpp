/*
 * Turns interval texts into ranges and back, and tests values against them. `SplitRange` cuts a
 * text into bounds and bracket flags, and `Ranger` supplies what depends on the type, including
 * the markers that stand for absent bounds. `AsRange` and `Decode` share the splitting but treat
 * an empty text differently.
 */
#include "config/records/Range.h"

#include "base/text/Format.h"
#include "base/text/FormatError.h"
#include "base/text/Strings.h"
#include "config/codec/CodecUtil.h"
#include "config/codec/Util.h"
#include "config/records/Ranger.h"

#include <stdexcept>

namespace Cfg::inline Inner {
namespace {

struct RangeText
{
    std::string Min;
    std::string Max;
    bool LeftOpen = false;
    bool RightOpen = false;
};

/// The two outer characters are taken for brackets, whatever they are.
RangeText SplitRange(std::string_view text)
{
    // "[1,5)" splits into "[1" and "5)", which become "1" and "5" with only the right end open.
    // "(0,]" leaves an empty second bound, meaning none. The check for empty parts also keeps
    // `pop_back` off an empty string.
    std::vector<std::string> parts = Split(text, ',');
    if (parts.size() < 2 || parts[0].empty() || parts[1].empty()) {
        throw FormatError(Format("'{0}' is not a range such as [1,5)", text));
    }
    parts[0].erase(0, 1);
    parts[1].pop_back();
    return {Trim(parts[0]), Trim(parts[1]), text.starts_with('('), text.ends_with(')')};
}

template <class T>
std::string BoundText(T bound)
{
    if constexpr (std::is_same_v<T, DateTime>) {
        return bound.ToString(Util::TimeFormatter);
    } else {
        return base::ToString(bound);
    }
}

} // namespace

template <class T>
Range<T> Range<T>::AsRange(std::string_view valType, std::string_view format)
{
    // A byte's name is empty, so without the first test an empty `valType` would match
    // `Range<uint8_t>`.
    if (valType.empty() || valType != Ranger<T>::Name()) {
        throw std::invalid_argument(Concat("unsupported range value type ", valType));
    }
    if (format.empty()) {
        return Ranger<T>::CreateDefault();
    }
    const RangeText text = SplitRange(format);
    // The closing bracket counts as in a row: taken as the opposite of the opening one, [5,9] would leave 9 out.
    return Ranger<T>::Create(text.Min, text.Max, text.LeftOpen, text.RightOpen);
}

template <class T>
void Range<T>::Decode(ByteReader& reader)
{
    const std::string format = CodecUtil::DecodeString(reader);
    // An empty text leaves both bounds empty, so both become markers and `Check` accepts every
    // value. The range is assigned only after both bounds are parsed; if one throws, the old range
    // stays.
    const RangeText text = format.empty() ? RangeText() : SplitRange(format);
    *this = {text.Min.empty() ? Ranger<T>::MinNullValue() : Ranger<T>::ValueOf(text.Min),
             text.Max.empty() ? Ranger<T>::MaxNullValue() : Ranger<T>::ValueOf(text.Max), text.LeftOpen,
             text.RightOpen};
}

template <class T>
bool Range<T>::Check(T value) const
{
    // The marker must be tested first: an absent lower bound is the type's greatest value, which
    // hardly any value would reach. For [3,10), 3 passes and 10 does not.
    const bool aboveMin = Ranger<T>::IsMinNull(m_Min) || (m_LeftOpen ? value > m_Min : value >= m_Min);
    const bool belowMax = Ranger<T>::IsMaxNull(m_Max) || (m_RightOpen ? value < m_Max : value <= m_Max);
    return aboveMin && belowMax;
}

template <class T>
T Range<T>::Random() const
{
    return Ranger<T>::Random(m_Min, m_Max, m_LeftOpen, m_RightOpen);
}

template <class T>
std::string Range<T>::ToString() const
{
    return Bracketed(base::ToString(m_Min), base::ToString(m_Max));
}

template <class T>
std::string Range<T>::ToSourceText() const
{
    // Markers are written as nothing, so "(0,]" comes out as "(0,]" again, where `ToString` would
    // print the marker's number.
    return Bracketed(Ranger<T>::IsMinNull(m_Min) ? "" : BoundText(m_Min),
                     Ranger<T>::IsMaxNull(m_Max) ? "" : BoundText(m_Max));
}

template <class T>
std::string Range<T>::Bracketed(std::string_view min, std::string_view max) const
{
    return Concat(m_LeftOpen ? "(" : "[", min, ",", max, m_RightOpen ? ")" : "]");
}

// The member templates are defined in this file, so a further element type needs a line here and
// in Ranger.cpp.
template class Range<uint8_t>;
template class Range<int16_t>;
template class Range<int32_t>;
template class Range<int64_t>;
template class Range<float>;
template class Range<double>;
template class Range<DateTime>;

} // namespace Cfg::inline Inner
