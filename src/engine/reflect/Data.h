#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// Stored data does not have the shape that its reader expects.
class DataError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// A tree of untyped values: what the baker makes of YAML, a bundle stores and the field tables turn into objects.
/// A field of this type receives its content as written. Reading a value as another kind throws `DataError`.
class Data
{
public:
    using Bytes = std::vector<std::uint8_t>;
    using List = std::vector<Data>;
    using Map = std::vector<std::pair<std::string, Data>>; ///< In the order of writing.

    enum class Kind : std::uint8_t
    {
        Null,
        Bool,
        Integer,
        Float,
        Text,
        Bytes,
        List,
        Map,
    };

    Data() = default;
    Data(bool value) : m_Value(value) {}
    Data(int value) : m_Value(std::int64_t{value}) {}
    Data(std::int64_t value) : m_Value(value) {}
    Data(double value) : m_Value(value) {}
    Data(const char* value) : m_Value(std::string(value)) {}
    Data(std::string value) : m_Value(std::move(value)) {}
    Data(Bytes value) : m_Value(std::move(value)) {}
    Data(List value) : m_Value(std::move(value)) {}
    Data(Map value) : m_Value(std::move(value)) {}

    Kind GetKind() const { return static_cast<Kind>(m_Value.index()); }
    bool IsNull() const { return GetKind() == Kind::Null; }

    bool AsBool() const;
    std::int64_t AsInteger() const;
    double AsFloat() const; ///< Takes an integer too.
    const std::string& AsText() const;
    const Bytes& AsBytes() const;
    const List& AsList() const;
    const Map& AsMap() const;

    /// The member of a map, or none.
    const Data* Find(std::string_view key) const;
    /// The member of a map, which must exist.
    const Data& At(std::string_view key) const;
    /// Sets the member of a map; a null value becomes a map first.
    void Set(std::string_view key, Data value);

    bool operator==(const Data& other) const;

private:
    template <class T>
    const T& As(const char* expected) const;

    std::variant<std::monostate, bool, std::int64_t, double, std::string, Bytes, List, Map> m_Value;
};

} // namespace engine
