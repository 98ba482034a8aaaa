#pragma once

#include "baker/source/Source.h"

#include <functional>
#include <optional>
#include <string>

namespace baker {

/// Gives the value of `$name`, or none.
using Scope = std::function<std::optional<Source>(const std::string& name)>;

/// A scope in which `values` hide what `outer` has under their names. `outer` must outlive it.
Scope NestedScope(Source::Map values, const Scope& outer);

/// Puts in the values of `$name` and `${name}`, and carries out `if`, `unless` and `each` in all that `value` holds.
Source Substitute(const Source& value, const Scope& scope);

/// The same for one entry of a map, which `if` and `each` may turn into none or several.
Source::Map SubstituteEntry(const Source::Entry& entry, const Scope& scope);

} // namespace baker
