#pragma once

#include "sandbox/city/CityState.h"

#include <cstdint>
#include <optional>
#include <string>

namespace sandbox {

class IdCounter;

/// Whether two states hold the same in every field.
bool SameCity(const CityState& a, const CityState& b);

/// The city as the JSON text of its file.
std::string CityText(CityState city);

/// Where the city of a player is kept in the data folder.
std::string CityPath(const std::string& folder, int64_t playerId);
/// Holds the id of every player whose city has a file in the data folder, one set aside too.
void HoldPlayersWithACity(const std::string& folder, IdCounter& characters);

/// None when there is no such file. A file that cannot be understood is logged and set aside as "<path>.broken", or
/// with a number after it (".broken.2") beside earlier ones; one that cannot be read throws IoError.
/// A field that the file lacks keeps its default, so that saves outlive a change of the records.
std::optional<CityState> LoadCity(const std::string& path);

} // namespace sandbox
