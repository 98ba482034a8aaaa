#pragma once

#include "sandbox/city/CityState.h"

#include <optional>
#include <string>

namespace sandbox {

/// Whether two states hold the same in every field.
bool SameCity(const CityState& a, const CityState& b);

/// The city as the JSON text of its file.
std::string CityText(CityState city);

/// None when there is no such file. A file that cannot be understood is logged and set aside as "<path>.broken"; one
/// that cannot be read throws IoError.
/// A field that the file lacks keeps its default, so that saves outlive a change of the records.
std::optional<CityState> LoadCity(const std::string& path);

} // namespace sandbox
