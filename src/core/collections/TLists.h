#pragma once

#include "base/log/Log.h"
#include "base/text/Format.h"
#include "core/Fwd.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace QEL {

/// Pairs stored as two parallel lists, in the order of their addition.
template <class Key, class Value>
struct TLists
{
    std::vector<Key> Keys;
    std::vector<Value> Values;

    int Count() const { return static_cast<int>(Keys.size()); }

    /// A key that is present is logged and refused.
    void Add(Key key, Value value)
    {
        if (std::ranges::find(Keys, key) != Keys.end()) {
            LogError(Format("Key already exists: {0}", key));
            return;
        }
        Keys.push_back(std::move(key));
        Values.push_back(std::move(value));
    }

    void Remove(const Key& key)
    {
        const auto index = std::ranges::find(Keys, key) - Keys.begin();
        if (index == std::ssize(Keys)) {
            return;
        }
        Keys.erase(Keys.begin() + index);
        if (index < std::ssize(Values)) {
            Values.erase(Values.begin() + index);
        }
    }

    void Clear()
    {
        Keys.clear();
        Values.clear();
    }

    /// Stored lists may differ in length; the pairs end with the shorter.
    std::vector<std::pair<Key, Value>> Pairs() const
    {
        std::vector<std::pair<Key, Value>> pairs;
        for (size_t i = 0; i < std::min(Keys.size(), Values.size()); ++i) {
            pairs.emplace_back(Keys[i], Values[i]);
        }
        return pairs;
    }
};

} // namespace QEL
