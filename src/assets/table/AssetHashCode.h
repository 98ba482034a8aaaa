#pragma once

#include <cstdint>
#include <string_view>

namespace QEL::AssetSystem::AssetHashCode {

/// The case-blind hash by which version files and the asset table know a path. It is part of the file format.
int32_t GetAssetPathHashCode(std::string_view assetPath);

} // namespace QEL::AssetSystem::AssetHashCode
