#pragma once

namespace engine {

/// Nodes, components and the assets that the engine itself defines.
void RegisterAssetTypes();

} // namespace engine
