#pragma once

#include "baker/BakeContext.h"

#include <map>
#include <string>
#include <vector>

namespace baker {

/// What one bake leaves for the next.
struct BakeCache
{
    struct BundleRecord
    {
        std::string Signature; ///< Of the tool and the bundle's own assets.
        BakeContext::Inputs Inputs;
        std::string FileHash;
        std::vector<std::string> Dependencies;
    };

    /// Empty when the file is absent or damaged.
    static BakeCache Read(const std::string& path);
    void Write(const std::string& path) const;

    std::map<std::string, BundleRecord> Bundles;
    std::vector<std::string> Files; ///< All that bakes have written and not yet deleted.
};

} // namespace baker
