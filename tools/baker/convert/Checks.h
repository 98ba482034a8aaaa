#pragma once

#include "baker/source/Source.h"
#include "engine/reflect/Data.h"
#include "engine/reflect/TypeInfo.h"

namespace baker {

/// Applies the `Check` rules of a type and its bases to a value with these fields, and fails at `origin`.
void RunChecks(const TypeInfo& type, const Data& fields, const Source& origin);

} // namespace baker
