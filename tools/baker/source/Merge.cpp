/*
 * Lays one source tree over another. Merge and MergeEntry call each other down the tree, with
 * MergeValue choosing the rule for each key. Keys that reach down are nested first, so that both
 * sides name a child in the same way. The inputs are left as they are, and a merged map takes the
 * place of the overriding side.
 */
#include "baker/source/Merge.h"

#include <algorithm>

namespace baker {

namespace {

Source Concatenate(const Source& first, const Source& second)
{
    Source::List items = first.OneOrMany();
    std::ranges::copy(second.OneOrMany(), std::back_inserter(items));
    return {second.Where(), std::move(items)};
}

// A bare value becomes a map with one entry under the bare key, which can then be merged with
// named fields.
Source AsFields(const Source& value)
{
    return value.IsMap() ? value : Source(value.Where(), Source::Map{{std::string(Source::kBareKey), value}});
}

Source MergeValue(std::string_view key, const Source& base, const Source& over)
{
    // Removals from both sides add up; by the plain rule the later list would replace the earlier.
    if (key == "remove") {
        return Concatenate(base, over);
    }
    return IsComponentKey(key) ? MergeComponent(base, over) : Merge(base, over);
}

void MergeEntry(Source::Map& entries, const Source::Entry& entry)
{
    const auto existing = std::ranges::find(entries, entry.Key, &Source::Entry::Key);
    if (existing == entries.end()) {
        entries.push_back(entry);
    } else if (entry.Key == Source::kBareKey) {
        // It goes last, to win over the field that it stands for.
        entries.erase(existing);
        entries.push_back(entry);
    } else {
        // The value is replaced where it stands, so the base's order of keys is kept.
        existing->Value = MergeValue(entry.Key, existing->Value, entry.Value);
    }
}

// The search starts after the leading slash: "/A" is a plain child, "/A/B" reaches down.
bool ReachesDown(const Source::Entry& entry)
{
    return IsChildKey(entry.Key) && entry.Key.find('/', 1) != std::string::npos;
}

bool NameDifferentTypes(const Source& base, const Source& over)
{
    return base["type"].IsScalar() && over["type"].IsScalar() && base["type"].Text() != over["type"].Text();
}

} // namespace

Source Merge(const Source& base, const Source& over)
{
    if (over.IsNull()) {
        return base;
    }
    // Maps that name different types are not mixed, since the fields of one type may not exist in
    // the other.
    if (!base.IsMap() || !over.IsMap() || NameDifferentTypes(base, over)) {
        return over;
    }
    Source::Map entries = NestChildPaths(base).Entries();
    const Source nested = NestChildPaths(over);
    for (const Source::Entry& entry : nested.Entries()) {
        MergeEntry(entries, entry);
    }
    return {over.Where(), std::move(entries)};
}

Source MergeComponent(const Source& base, const Source& over)
{
    // Which field a bare value stands for is known only later, so it joins the other side's map.
    const bool mixed = !base.IsNull() && !over.IsNull() && base.IsMap() != over.IsMap();
    // If both sides have the same form, or one is null, Merge needs no help.
    return mixed ? Merge(AsFields(base), AsFields(over)) : Merge(base, over);
}

Source NestChildPaths(const Source& node)
{
    if (std::ranges::none_of(node.Entries(), ReachesDown)) {
        return node;
    }
    Source::Map entries;
    for (const Source::Entry& entry : node.Entries()) {
        if (ReachesDown(entry)) {
            const std::size_t split = entry.Key.find('/', 1);
            // "/A/B/C" becomes "/A" holding "/B/C". The rest is split when that inner map is
            // itself nested.
            const Source inner(entry.Value.Where(), Source::Map{{entry.Key.substr(split), entry.Value}});
            MergeEntry(entries, {entry.Key.substr(0, split), inner});
        } else {
            // Plain keys are merged too, as "/A" may follow "/A/B" and must join the child that it
            // made.
            MergeEntry(entries, entry);
        }
    }
    return {node.Where(), std::move(entries)};
}

} // namespace baker
