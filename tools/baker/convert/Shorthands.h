#pragma once

#include "baker/source/Source.h"
#include "engine/reflect/Data.h"
#include "engine/reflect/ValueType.h"

#include <optional>

namespace baker {

/// The stored form of a maths value that is written in its short way; none for any other type, and for a map.
std::optional<Data> ConvertShorthand(const ValueType& type, const Source& value);

/// Whether a list that is given to a record is all meant for its first field, of this type: so it is when that field
/// is a list, a curve or a gradient, or when it is a vector or colour and the list is one of numbers.
bool TakesWholeList(const ValueType& type, const Source& list);

} // namespace baker
