#pragma once

namespace engine {

/// Registers the font asset and the enumerations of text settings.
void RegisterTextTypes();

} // namespace engine
