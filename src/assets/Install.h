#pragma once

namespace QEL::AssetSystem {

/// Registers the loaders of the load mode in force, and puts the asset system behind `ResourceMgr`.
/// For the start of the process, before `R::Init`.
void Install();

} // namespace QEL::AssetSystem
