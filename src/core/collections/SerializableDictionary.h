#pragma once

#include "base/text/Format.h"

#include <algorithm>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace QEL {
namespace detail {

/// A dictionary that is stored as two lists, key for key. `OnBeforeSerialize` fills the lists from the dictionary in
/// its own order, `OnAfterDeserialize` the dictionary from the lists; between the two, the lists are only a copy for
/// storage. The field names `keys` and `values` are those of the stored assets.
template <class Dictionary>
class SerializableMap : public Dictionary
{
public:
    using Key = typename Dictionary::key_type;
    using Value = typename Dictionary::mapped_type;

    std::vector<Key> keys;
    std::vector<Value> values;

    void OnBeforeSerialize()
    {
        keys = {};
        values = {};
        keys.reserve(this->size());
        values.reserve(this->size());
        for (const auto& [key, value] : *this) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    /// Takes the pairs as far as both lists reach; the surplus of the longer one is passed over. A key that comes
    /// twice throws `std::invalid_argument` at its second pair, keeping those before it.
    void OnAfterDeserialize()
    {
        this->clear();
        const std::size_t count = std::min(keys.size(), values.size());
        for (std::size_t i = 0; i < count; ++i) {
            if (!this->emplace(keys[i], values[i]).second) {
                throw std::invalid_argument(
                    base::Format("An item with the same key has already been added. Key: {0}", keys[i]));
            }
        }
    }
};

} // namespace detail

/// Over a hash dictionary: the stored lists follow its order of enumeration.
template <class K, class V>
class SerializableDictionary : public detail::SerializableMap<std::unordered_map<K, V>>
{};

/// Over a dictionary sorted by key: the stored lists are in ascending key order.
template <class K, class V>
class SerializableSortedDictionary : public detail::SerializableMap<std::map<K, V>>
{};

} // namespace QEL
