/*
 * Holds a JSON value as a variant and offers two ways to read it. The As and At methods are strict
 * and throw FormatError on a wrong type or a missing member, while the Or methods, Get, Items and
 * Members fall back to a default or to a shared empty value. Writing through a key or Add turns a
 * null into the container it needs, so a tree can be built from an empty value.
 */
#include "base/json/Json.h"

#include "base/math/Scalar.h"
#include "base/text/Format.h"
#include "base/text/Parse.h"

#include <algorithm>
#include <array>

namespace base {
namespace {

using ObjectPointer = std::unique_ptr<JsonObject>;

std::string_view Describe(Json::Type type)
{
    // In the order of Json::Type, whose value is the index here; a new type needs its text at the
    // same place.
    constexpr std::array<std::string_view, 7> descriptions = {"null",     "a bool",   "an integer", "a number",
                                                              "a string", "an array", "an object"};
    return descriptions.at(static_cast<size_t>(type));
}

void Expect(const Json& value, Json::Type type)
{
    if (value.GetType() != type) {
        throw FormatError(Format("Expected {0} in JSON but found {1}.", Describe(type), Describe(value.GetType())));
    }
}

// A bool, a null, an array and an object give none, so callers use their fallback.
std::optional<int64_t> LenientInteger(const Json& value)
{
    if (value.IsInteger()) {
        return value.AsInt64();
    }
    if (value.IsDouble()) {
        return TryTruncateToInt64(value.AsDouble());
    }
    return value.IsString() ? TryParse<int64_t>(value.AsString()) : std::nullopt;
}

} // namespace

Json::Json() = default;
Json::Json(std::nullptr_t) {}
Json::Json(double value) : m_Value(value) {}
// A null pointer becomes a JSON null, as a std::string cannot be made from one.
Json::Json(const char* value) : Json(value ? Json(std::string(value)) : Json()) {}
Json::Json(std::string_view value) : m_Value(std::string(value)) {}
Json::Json(std::string value) : m_Value(std::move(value)) {}
Json::Json(JsonArray items) : m_Value(std::move(items)) {}
Json::Json(JsonObject members) : m_Value(std::make_unique<JsonObject>(std::move(members))) {}
// The source is left as null. A plain move would leave it an object whose pointer is empty, which
// AsObject() would then dereference.
Json::Json(Json&& other) noexcept : m_Value(std::exchange(other.m_Value, nullptr)) {}
Json::~Json() = default;

// An object sits behind a unique_ptr, which cannot be copied, so its members are cloned into a new
// one and the two values share nothing. Naming the type in `emplace` keeps the same alternative,
// with no conversion to another.
Json::Json(const Json& other)
{
    std::visit(
        [this]<class T>(const T& value) {
            if constexpr (std::is_same_v<T, ObjectPointer>) {
                m_Value = std::make_unique<JsonObject>(*value);
            } else {
                m_Value.emplace<T>(value);
            }
        },
        other.m_Value);
}

// Taking the value by copy or move completes it before the old content goes, so a value can be
// assigned one of its own members.
Json& Json::operator=(Json other) noexcept
{
    m_Value = std::move(other.m_Value);
    return *this;
}

Json Json::Array(std::initializer_list<Json> items)
{
    return JsonArray(items);
}

Json Json::Object()
{
    return JsonObject();
}

Json Json::Object(std::initializer_list<std::pair<std::string, Json>> members)
{
    return ObjectOf(members);
}

bool Json::AsBool() const
{
    Expect(*this, Type::Bool);
    return std::get<bool>(m_Value);
}

int Json::AsInt() const
{
    // 2147483648 throws here instead of wrapping to a negative number. A number held as a double
    // throws in AsInt64(), even if it is whole.
    if (!std::in_range<int>(AsInt64())) {
        throw FormatError(Format("The JSON number {0} does not fit into 32 bits.", AsInt64()));
    }
    return static_cast<int>(AsInt64());
}

int64_t Json::AsInt64() const
{
    Expect(*this, Type::Integer);
    return std::get<int64_t>(m_Value);
}

double Json::AsDouble() const
{
    // Integers are accepted as well; beyond 2^53 they may be rounded.
    if (IsInteger()) {
        return static_cast<double>(AsInt64());
    }
    Expect(*this, Type::Double);
    return std::get<double>(m_Value);
}

const std::string& Json::AsString() const
{
    Expect(*this, Type::String);
    return std::get<std::string>(m_Value);
}

const JsonArray& Json::AsArray() const
{
    Expect(*this, Type::Array);
    return std::get<JsonArray>(m_Value);
}

JsonArray& Json::AsArray()
{
    // The cast only takes off the const added on this line, as this overload runs on a value that
    // is not const.
    return const_cast<JsonArray&>(std::as_const(*this).AsArray());
}

const JsonObject& Json::AsObject() const
{
    Expect(*this, Type::Object);
    return *std::get<ObjectPointer>(m_Value);
}

JsonObject& Json::AsObject()
{
    return const_cast<JsonObject&>(std::as_const(*this).AsObject());
}

bool Json::BoolOr(bool fallback) const
{
    if (IsString()) {
        return ParseOr(AsString(), fallback);
    }
    // A number is not taken for a bool: 1 gives the fallback.
    return IsBool() ? AsBool() : fallback;
}

int Json::IntOr(int fallback) const
{
    const std::optional<int64_t> value = LenientInteger(*this);
    // A value out of range, such as 3000000000, gives the fallback and is not cut to 32 bits.
    return value && std::in_range<int>(*value) ? static_cast<int>(*value) : fallback;
}

int64_t Json::Int64Or(int64_t fallback) const
{
    return LenientInteger(*this).value_or(fallback);
}

double Json::DoubleOr(double fallback) const
{
    if (IsString()) {
        return ParseOr(AsString(), fallback);
    }
    return IsNumber() ? AsDouble() : fallback;
}

std::string Json::StringOr(std::string_view fallback) const
{
    // Only null gives the fallback; an array or an object comes back as its JSON text.
    return IsNull() ? std::string(fallback) : Text();
}

std::string Json::Text() const
{
    switch (GetType()) {
    case Type::Null:
        return {};
    case Type::Bool:
        return base::ToString(AsBool());
    case Type::Integer:
        return base::ToString(AsInt64());
    case Type::Double:
        return base::ToString(AsDouble());
    case Type::String:
        return AsString();
    default:
        return Dump();
    }
}

const JsonArray& Json::Items() const
{
    // Static, since the caller gets a reference that must outlive this call.
    static const JsonArray none;
    return IsArray() ? AsArray() : none;
}

const JsonObject& Json::Members() const
{
    static const JsonObject none;
    return IsObject() ? AsObject() : none;
}

size_t Json::Size() const
{
    // Anything but an array or an object has size 0, a string too, since Members() is then empty.
    return IsArray() ? Items().size() : Members().size();
}

const Json* Json::Find(std::string_view key) const
{
    return Members().Find(key);
}

const Json& Json::Get(std::string_view key) const
{
    // A missing member and a value that is no object both give this null, so calls can be chained:
    // Get("a").Get("b") is null when "a" is missing.
    static const Json null;
    const Json* member = Find(key);
    return member ? *member : null;
}

const Json& Json::At(std::string_view key) const
{
    // AsObject() throws first when the value is no object, so the message below always means a
    // missing key.
    if (const Json* member = AsObject().Find(key)) {
        return *member;
    }
    throw FormatError(Format("The JSON object has no member '{0}'.", key));
}

const Json& Json::At(size_t index) const
{
    if (index >= AsArray().size()) {
        throw FormatError(Format("The JSON array has no element {0}.", index));
    }
    return AsArray()[index];
}

Json& Json::operator[](std::string_view key)
{
    if (IsNull()) {
        *this = Object();
    }
    // Any type but null and object throws here, and the value stays as it was.
    return AsObject()[std::string(key)];
}

Json& Json::Set(std::string_view key, Json value)
{
    (*this)[key] = std::move(value);
    return *this;
}

bool Json::Remove(std::string_view key)
{
    return IsObject() && AsObject().erase(std::string(key)) > 0;
}

Json& Json::Add(Json item)
{
    if (IsNull()) {
        *this = Array();
    }
    AsArray().push_back(std::move(item));
    return *this;
}

bool Json::operator==(const Json& other) const
{
    // Two objects cannot be compared through the variant, which would compare their pointers.
    // Values of different types are unequal, so the integer 1 differs from the double 1.0.
    if (!IsObject() || !other.IsObject()) {
        return m_Value == other.m_Value;
    }
    // With equal sizes, finding each member of this object in the other is enough, and the order
    // of the members does not count.
    return Size() == other.Size() && std::ranges::all_of(Members(), [&other](const auto& member) {
               const Json* counterpart = other.Find(member.first);
               return counterpart && *counterpart == member.second;
           });
}

} // namespace base
