#pragma once

#include "engine/assets/Asset.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// Which bundles refer to which. It names them without their folder: "hud.ab" for "bundles/hud.ab".
class BundleManifest : public Asset
{
public:
    static constexpr std::string_view kAssetPath = "AssetBundleManifest";

    /// The bundles that this one depends on, directly or not, the nearest first; never the bundle itself.
    std::vector<std::string> GetAllDependencies(const std::string& bundle) const;

    /// Has a key for every bundle.
    std::map<std::string, std::vector<std::string>> DirectDependencies;
};

} // namespace engine
