#pragma once

#include <algorithm>
#include <functional>
#include <iterator>
#include <ranges>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "base/containers/OrderedMap.h"
#include "base/text/Format.h"
#include "core/Fwd.h"

/// Recurring patterns over the standard containers and the ordered maps.
namespace QEL::Common {

/// True when the key was there before.
template <class Map>
bool AddOrUpdate(Map& map, const typename Map::key_type& key, typename Map::mapped_type value)
{
    return !map.insert_or_assign(key, std::move(value)).second;
}

/// A key that is present gets `update(old value, value)`.
template <class Map, class Update>
void AddOrUpdate(Map& map, const typename Map::key_type& key, typename Map::mapped_type value, Update update)
{
    const auto found = map.find(key);
    map.insert_or_assign(key, found == map.end() ? std::move(value) : update(found->second, value));
}

template <class Map, class Pairs>
void AddOrUpdateRange(Map& map, const Pairs& pairs)
{
    for (const auto& [key, value] : pairs) {
        AddOrUpdate(map, key, value);
    }
}

/// Sets an entry of the inner map under `key`. True when the inner key was there before.
template <class Map>
bool AddOrNewToDictValue(Map& map, const typename Map::key_type& key,
                         const typename Map::mapped_type::key_type& innerKey,
                         typename Map::mapped_type::mapped_type value)
{
    return AddOrUpdate(map[key], innerKey, std::move(value));
}

template <class Map>
void AddOrNewToListValue(Map& map, const typename Map::key_type& key, typename Map::mapped_type::value_type value)
{
    auto& values = map[key];
    values.insert(values.end(), std::move(value));
}

/// Adds every item. True when all were new to the set.
template <class Set, class Range>
bool AddRange(Set& set, const Range& items)
{
    bool allNew = true;
    for (const auto& item : items) {
        allNew = set.insert(item).second && allNew;
    }
    return allNew;
}

/// The first match, or a default-constructed element.
template <class Range, class Predicate>
std::ranges::range_value_t<Range> Find(const Range& items, Predicate matches)
{
    const auto found = std::find_if(items.begin(), items.end(), matches);
    return found == items.end() ? std::ranges::range_value_t<Range>{} : *found;
}

/// The position of the last match, or the end.
template <class List, class Predicate>
auto FindLast(List& list, Predicate matches)
{
    const auto found = std::find_if(list.rbegin(), list.rend(), matches);
    return found == list.rend() ? list.end() : std::prev(found.base());
}

/// The elements by key, with the keys in the order of their first appearance.
template <class Range, class Selector>
auto GroupList(const Range& items, Selector keyOf)
{
    using Item = std::ranges::range_value_t<Range>;
    OrderedMap<std::decay_t<std::invoke_result_t<Selector, const Item&>>, std::vector<Item>> groups;
    for (const Item& item : items) {
        groups[std::invoke(keyOf, item)].push_back(item);
    }
    return groups;
}

/// Every element whose key occurs more than once, group by group.
template <class Range, class Selector>
auto GetDuplicatedItems(const Range& items, Selector keyOf)
{
    std::vector<std::ranges::range_value_t<Range>> duplicated;
    for (const auto& [key, group] : GroupList(items, keyOf)) {
        if (group.size() > 1) {
            duplicated.insert(duplicated.end(), group.begin(), group.end());
        }
    }
    return duplicated;
}

/// A count per key, as in "A x 3, B x 1".
template <class Range, class Selector>
std::string GroupJoin(const Range& items, Selector keyOf, std::string_view separator)
{
    std::string text;
    for (const auto& [key, group] : GroupList(items, keyOf)) {
        if (!text.empty()) {
            text += separator;
        }
        text += Format("{0} x {1}", key, group.size());
    }
    return text;
}

/// `seen` receives the values up to the first repeat.
template <class Range, class Set>
bool IsAllUnique(const Range& values, Set& seen)
{
    return std::all_of(values.begin(), values.end(), [&seen](const auto& value) { return seen.insert(value).second; });
}

template <class Range>
bool IsAllUnique(const Range& values)
{
    std::unordered_set<std::ranges::range_value_t<Range>> seen;
    return IsAllUnique(values, seen);
}

template <class List>
void SetAll(List& list, const typename List::value_type& value)
{
    std::fill(list.begin(), list.end(), value);
}

/// Throws std::out_of_range for an index outside the list.
template <class List>
List& Swap(List& list, int i, int j)
{
    std::swap(list.at(static_cast<size_t>(i)), list.at(static_cast<size_t>(j)));
    return list;
}

} // namespace QEL::Common
