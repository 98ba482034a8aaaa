#pragma once

#include "base/text/Format.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace Q7::ScriptCore {

/// A dictionary that is stored as two lists, key for key. `OnBeforeSerialize` fills the lists from the dictionary,
/// `OnAfterDeserialize` the dictionary from the lists; between the two, the lists are only a copy for storage.
template <class K, class V>
class SerializableDictionary : public std::unordered_map<K, V>
{
public:
    std::vector<K> keys;
    std::vector<V> values;

    void OnBeforeSerialize()
    {
        keys.clear();
        values.clear();
        for (const auto& [key, value] : *this) {
            keys.push_back(key);
            values.push_back(value);
        }
    }

    /// Throws `std::invalid_argument` when the lists differ in length, leaving the dictionary empty, and when a key
    /// repeats, keeping the pairs before it.
    void OnAfterDeserialize()
    {
        this->clear();
        if (keys.size() != values.size()) {
            throw std::invalid_argument(base::Format("there are {0} keys and {1} values after deserialization. Make "
                                                     "sure that both key and value types are serializable.",
                                                     keys.size(), values.size()));
        }
        for (std::size_t i = 0; i < keys.size(); ++i) {
            if (!this->emplace(keys[i], values[i]).second) {
                throw std::invalid_argument("the key of entry " + std::to_string(i) + " is there already");
            }
        }
    }
};

} // namespace Q7::ScriptCore
