#pragma once

#include "baker/Fwd.h"
#include "engine/reflect/Data.h"

#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

namespace baker {

/// One way of declaring an asset: the `kind` of `kind Name:`.
struct AssetKind
{
    std::string Name;
    std::string Extension; ///< For a name without one.
    const std::type_info* Type = nullptr;
    /// Gives the asset's fields in their stored form. Throws `BakeError`.
    std::function<Data(const AssetEntry& entry, BakeContext& context)> Bake;
};

/// Templates, scenes, sprites, meshes, texts, and one kind for each registered asset class.
std::vector<AssetKind> StandardKinds();

} // namespace baker
