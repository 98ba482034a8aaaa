#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>

namespace base {

constexpr size_t CombineHashes(size_t seed, size_t hash)
{
    return seed ^ (hash + 0x9e3779b97f4a7c15U + (seed << 6) + (seed >> 2));
}

/// The default hash of the ordered containers: std::hash, extended to pairs and to looking strings up by view.
template <class Key>
struct KeyHash
{
    size_t operator()(const Key& key) const { return std::hash<Key>()(key); }
};

template <>
struct KeyHash<std::string>
{
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>()(key); }
};

template <class First, class Second>
struct KeyHash<std::pair<First, Second>>
{
    size_t operator()(const std::pair<First, Second>& key) const
    {
        return CombineHashes(KeyHash<First>()(key.first), KeyHash<Second>()(key.second));
    }
};

template <class Key>
struct DefaultKeyEqual
{
    using Type = std::equal_to<Key>;
};

template <>
struct DefaultKeyEqual<std::string>
{
    using Type = std::equal_to<>;
};

} // namespace base
