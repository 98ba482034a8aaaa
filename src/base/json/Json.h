#pragma once

#include "base/containers/OrderedMap.h"
#include "base/text/FormatError.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace base {

class Json;
using JsonArray = std::vector<Json>;
using JsonObject = OrderedMap<std::string, Json>;

/// A JSON value. Objects keep the order of their keys, and 64-bit integers stay apart from doubles. Copies are deep.
///
///     const Json body = Json::Object({{"id", 7}, {"tags", Json::Array({"a", "b"})}});
///     const int64_t id = Json::Parse(text).At("id").AsInt64();         // throws FormatError unless it is there
///     const std::string name = reply.Get("user").Get("name").Text();   // "" unless it is there
class Json
{
public:
    enum class Type
    {
        Null,
        Bool,
        Integer,
        Double,
        String,
        Array,
        Object
    };

    Json();
    Json(std::nullptr_t);
    Json(double value);
    Json(const char* value);
    Json(std::string_view value);
    Json(std::string value);
    Json(JsonArray items);
    Json(JsonObject members);
    template <std::same_as<bool> T>
    Json(T value) : Json()
    {
        m_Value.emplace<bool>(value);
    }

    template <std::integral T>
        requires(!std::same_as<T, bool>)
    Json(T value) : Json()
    {
        m_Value.emplace<int64_t>(static_cast<int64_t>(value));
    }

    Json(const Json& other);
    Json(Json&& other) noexcept;
    Json& operator=(Json other) noexcept;
    ~Json();

    static Json Array(std::initializer_list<Json> items = {});
    static Json Object();
    static Json Object(std::initializer_list<std::pair<std::string, Json>> members);

    /// An array of a list's elements.
    template <class Range>
    static Json ArrayOf(const Range& items)
    {
        return JsonArray(items.begin(), items.end());
    }

    /// An object of the entries of a map with text keys.
    template <class Map>
    static Json ObjectOf(const Map& members)
    {
        Json object = Object();
        for (const auto& [key, value] : members) {
            object.Set(key, value);
        }
        return object;
    }

    /// Throws FormatError. Of two equal keys the later value holds.
    static Json Parse(std::string_view text);
    static std::optional<Json> TryParse(std::string_view text);

    /// Compact JSON. Characters beyond ASCII are written as they are.
    std::string Dump() const;
    std::string DumpIndented(int indent = 2) const;
    std::string ToString() const { return Dump(); }

    Type GetType() const { return static_cast<Type>(m_Value.index()); }
    bool IsNull() const { return GetType() == Type::Null; }
    bool IsBool() const { return GetType() == Type::Bool; }
    bool IsInteger() const { return GetType() == Type::Integer; }
    bool IsDouble() const { return GetType() == Type::Double; }
    bool IsNumber() const { return IsInteger() || IsDouble(); }
    bool IsString() const { return GetType() == Type::String; }
    bool IsArray() const { return GetType() == Type::Array; }
    bool IsObject() const { return GetType() == Type::Object; }

    /// Strict reads: they throw FormatError for another type or a value that does not fit. Any number is a double.
    bool AsBool() const;
    int AsInt() const;
    int64_t AsInt64() const;
    float AsFloat() const { return static_cast<float>(AsDouble()); }
    double AsDouble() const;
    const std::string& AsString() const;
    const JsonArray& AsArray() const;
    JsonArray& AsArray();
    const JsonObject& AsObject() const;
    JsonObject& AsObject();

    /// Lenient reads: they also take the value from a string, and cut a double to an integer.
    bool BoolOr(bool fallback) const;
    int IntOr(int fallback) const;
    int64_t Int64Or(int64_t fallback) const;
    float FloatOr(float fallback) const { return static_cast<float>(DoubleOr(fallback)); }
    double DoubleOr(double fallback) const;
    /// Text(), but the fallback for null.
    std::string StringOr(std::string_view fallback) const;
    /// A string itself, "" for null, a number or bool as base::ToString() gives it, anything else as JSON.
    std::string Text() const;
    /// The elements or members; none for a value of another type.
    const JsonArray& Items() const;
    const JsonObject& Members() const;
    size_t Size() const;

    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    /// The member, or a null pointer if it is absent or this is no object.
    const Json* Find(std::string_view key) const;
    /// The member, or a null value.
    const Json& Get(std::string_view key) const;
    /// Throw FormatError if there is no such member or element.
    const Json& At(std::string_view key) const;
    const Json& At(size_t index) const;

    /// Adds the member if it is absent. A null value becomes an object first.
    Json& operator[](std::string_view key);
    const Json& operator[](std::string_view key) const { return Get(key); }
    /// Sets a member and returns this object.
    Json& Set(std::string_view key, Json value);
    bool Remove(std::string_view key);
    /// Appends an element and returns this array. A null value becomes an array first.
    Json& Add(Json item);

    /// The order of an object's keys does not count.
    bool operator==(const Json& other) const;

private:
    // The alternatives stand in the order of Type.
    std::variant<std::nullptr_t, bool, int64_t, double, std::string, JsonArray, std::unique_ptr<JsonObject>> m_Value;
};

} // namespace base
