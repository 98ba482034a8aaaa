#pragma once

#include "baker/source/Source.h"
#include "engine/reflect/Data.h"

#include <string>

// YAML that no field table describes. An unquoted value that reads as a bool or a number becomes one.

namespace baker {

Data ToFreeData(const Source& value);
std::string ToJsonText(const Source& value);

} // namespace baker
