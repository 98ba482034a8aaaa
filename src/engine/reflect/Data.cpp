/*
 * Gives checked access to the variant inside a Data. The typed readers go through As, which throws
 * on a wrong kind, and the map functions build on AsMap, so they throw for anything that is not a
 * map.
 */
#include "engine/reflect/Data.h"

#include <algorithm>

namespace engine {

// Can be defined here rather than in the header because its callers are all in this file.
template <class T>
const T& Data::As(const char* expected) const
{
    const T* value = std::get_if<T>(&m_Value);
    if (value == nullptr) {
        throw DataError(std::string("expected ") + expected);
    }
    return *value;
}

bool Data::AsBool() const
{
    return As<bool>("true or false");
}

std::int64_t Data::AsInteger() const
{
    return As<std::int64_t>("an integer");
}

double Data::AsFloat() const
{
    // An integer beyond 2^53 may lose its last digits in the conversion.
    return GetKind() == Kind::Integer ? static_cast<double>(AsInteger()) : As<double>("a number");
}

const std::string& Data::AsText() const
{
    return As<std::string>("a text");
}

const Data::Bytes& Data::AsBytes() const
{
    return As<Bytes>("bytes");
}

const Data::List& Data::AsList() const
{
    return As<List>("a list");
}

const Data::Map& Data::AsMap() const
{
    return As<Map>("a map");
}

const Data* Data::Find(std::string_view key) const
{
    const Map& members = AsMap();
    // A linear search, so the first of several equal keys wins. The pointer returned goes stale
    // when Set appends a member.
    const auto found = std::ranges::find(members, key, &Map::value_type::first);
    return found == members.end() ? nullptr : &found->second;
}

const Data& Data::At(std::string_view key) const
{
    const Data* member = Find(key);
    if (member == nullptr) {
        throw DataError("missing member " + std::string(key));
    }
    return *member;
}

void Data::Set(std::string_view key, Data value)
{
    if (IsNull()) {
        m_Value = Map();
    }
    // An existing member is replaced where it stands, which keeps the order of writing.
    if (const Data* member = Find(key)) {
        *const_cast<Data*>(member) = std::move(value);
    } else {
        std::get<Map>(m_Value).emplace_back(key, std::move(value));
    }
}

bool Data::operator==(const Data& other) const
{
    // Kinds must match as well: the integer 1 differs from the float 1.0, and maps with the same
    // members in another order differ.
    return m_Value == other.m_Value;
}

} // namespace engine
