/*
 * Converts between text and typed values. FromString scans one table for the type's name and hands
 * the text to the parser beside it, so a new type needs just a row there. The parsers differ in
 * how they treat bad text: some put in a zero, others give no value at all.
 */
#include "core/values/MixedValue.h"

#include "base/math/Quaternion.h"
#include "base/object/Ptr.h"
#include "base/text/Parse.h"
#include "base/text/Strings.h"
#include "core/log/D.h"
#include "core/values/MixedValueEnums.h"
#include "core/values/TypeName.h"

namespace QEL {
namespace {

using Parsed = std::optional<MixedValue>;

template <class T>
T NumberOrZero(std::string_view text)
{
    // Unreadable text becomes zero or false, so the lenient types and the items of number lists do
    // not fail.
    return ParseOr<T>(text, T{});
}

template <class T, T (*ParseItem)(std::string_view)>
std::vector<T> ListOf(std::string_view text, char separator)
{
    std::vector<T> items;
    for (const std::string& item : Split(text, separator)) {
        items.push_back(ParseItem(item));
    }
    return items;
}

std::vector<float> ComponentsOf(std::string_view text)
{
    return ListOf<float, NumberOrZero<float>>(text, ',');
}

Vector3 PaddedVector3(std::string_view text)
{
    std::vector<float> c = ComponentsOf(text);
    // Missing components become 0 and surplus ones are dropped: "1,2" gives (1, 2, 0).
    c.resize(3);
    return {c[0], c[1], c[2]};
}

template <class T>
Parsed Lenient(std::string_view text)
{
    return MixedValue::New(NumberOrZero<T>(text));
}

template <class T>
Parsed Strict(std::string_view text)
{
    // Unlike Lenient, bad text gives no value, so a caller can tell it from a real 0.
    const std::optional<T> number = TryParse<T>(text);
    return number ? Parsed(MixedValue::New(*number)) : std::nullopt;
}

/// A T made of the text's first components, each divided by `Scale`.
template <class T, int Scale, size_t... Index>
Parsed Components(std::string_view text)
{
    const std::vector<float> c = ComponentsOf(text);
    // Too few components give none, and surplus ones are ignored. An unreadable one still counts,
    // as 0: "1,x,3" as a vector3 is (1, 0, 3). With a Scale of 255, "255,0,51" becomes (1, 0,
    // 0.2).
    return c.size() < sizeof...(Index) ? std::nullopt : Parsed(MixedValue::New(T(c[Index] / Scale...)));
}

template <class T, T (*ParseItem)(std::string_view)>
Parsed Array(std::string_view text)
{
    return MixedValue::New(ListOf<T, ParseItem>(text, ';'));
}

template <class Enum>
Parsed NameOrNumber(std::string_view text)
{
    // A number is tried before a name, so "1" and "Tangent" both give TrackDirectionType::Tangent.
    if (const std::optional<int> number = TryParse<int>(text)) {
        return MixedValue::New(static_cast<Enum>(*number));
    }
    const std::optional<Enum> member = TryParseEnum<Enum>(text);
    return member ? Parsed(MixedValue::New(*member)) : std::nullopt;
}

struct StringParser
{
    std::string_view Type;
    Parsed (*Parse)(std::string_view);
};

// The row also fixes the C++ type that a reader must ask for: a "short" is held as int16_t, so
// GetValue<int> on it reports a mismatch and returns the default.
constexpr StringParser kStringParsers[] = {
    {"object", [](std::string_view) -> Parsed { return MixedValue::New(Ptr<Object>()); }},
    {"bool", Lenient<bool>},
    {"short", Strict<int16_t>},
    {"int", Lenient<int>},
    {"long", Strict<int64_t>},
    {"float", Lenient<float>},
    {"string", [](std::string_view text) -> Parsed { return MixedValue::New(std::string(text)); }},
    {"vector2", Components<Vector2, 1, 0, 1>},
    {"vector3", Components<Vector3, 1, 0, 1, 2>},
    {"quaternion", Components<Quaternion, 1, 0, 1, 2, 3>},
    {"color_rgba", Components<Color, 1, 0, 1, 2, 3>},
    {"color_rgba255", Components<Color, 255, 0, 1, 2, 3>},
    {"color_rgb255", Components<Color, 255, 0, 1, 2>},
    {"int_array", Array<int, NumberOrZero<int>>},
    {"string_array", [](std::string_view text) -> Parsed { return MixedValue::New(Split(text, ';')); }},
    {"float_array", Array<float, NumberOrZero<float>>},
    {"vector3_array", Array<Vector3, PaddedVector3>},
    {"track_dir", NameOrNumber<TrackDirectionType>},
    {"scale_end_type", NameOrNumber<ScaleEndType>},
    {"coord_type", NameOrNumber<CoordType>},
    {"event_type", NameOrNumber<GuiEventType>},
};

} // namespace

std::optional<MixedValue> MixedValue::FromString(std::string_view value, std::string_view ctype)
{
    for (const StringParser& parser : kStringParsers) {
        if (parser.Type == ctype) {
            return parser.Parse(value);
        }
    }
    // Reached only for an unknown type name. A text that its parser rejects returns none above,
    // without a log entry.
    D::Error("[MixedValue] Act property type '{0}' not supported.", ctype);
    return std::nullopt;
}

std::vector<std::string> MixedValue::GetRegisteredTypes()
{
    std::vector<std::string> types;
    for (const StringParser& parser : kStringParsers) {
        types.emplace_back(parser.Type);
    }
    return types;
}

std::string MixedValue::ToString(const Vector2& value)
{
    return Format("{0},{1}", value.x, value.y);
}

std::string MixedValue::ToString(const Vector3& value)
{
    return Format("{0},{1},{2}", value.x, value.y, value.z);
}

std::string MixedValue::ToString(const Color& value)
{
    // The components are written unscaled, so the text reads back as "color_rgba" and not as
    // "color_rgba255".
    return Format("{0},{1},{2},{3}", value.r, value.g, value.b, value.a);
}

void MixedValue::ReportMismatch(const std::type_info& expected) const
{
    // GetValue calls this only while a value is held, so the first name is that of a real type.
    D::Error("MixedValue类型是{0}，期望{1}", SimpleTypeName(m_Value.type()), SimpleTypeName(expected));
}

} // namespace QEL
