#pragma once

#include "baker/source/Source.h"

namespace baker {

/// Lays `over` on `base`: maps are merged key by key and null changes nothing; any other value replaces.
Source Merge(const Source& base, const Source& over);

/// The same for the fields of a component, where either side may be a bare value.
Source MergeComponent(const Source& base, const Source& over);

/// Turns the keys that reach down, "/A/B", into nested ones, and merges those that then name one child.
Source NestChildPaths(const Source& node);

inline bool IsChildKey(std::string_view key)
{
    return key.starts_with('/');
}

/// Whether a node's key names a component.
inline bool IsComponentKey(std::string_view key)
{
    return !key.empty() && key[0] >= 'A' && key[0] <= 'Z';
}

} // namespace baker
