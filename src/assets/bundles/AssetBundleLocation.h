#pragma once

#include <cstdint>
#include <string>

namespace QEL::AssetSystem {

struct BundleLocation
{
    std::string Path;
    uint64_t Offset = 0; ///< Of the bundle inside that file.
};

/// Tells where a bundle's bytes are. On this platform the asset pack is a plain folder, so each bundle is a whole file.
namespace AssetBundleLocation {

/// Throws for a bundle that is neither downloaded nor in the asset pack. Main thread only.
BundleLocation Get(const std::string& bundleName);

} // namespace AssetBundleLocation
} // namespace QEL::AssetSystem
