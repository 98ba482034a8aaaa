#pragma once

#include "assets/Fwd.h"

#include <string>

namespace QEL::AssetSystem {

/// How often each asset is held, by the path exactly as its callers spelt it. Main thread only.
class AssetReferenceCounter
{
public:
    static void Add(const std::string& assetPath);
    /// Whether that was the last reference.
    static bool Remove(const std::string& assetPath);
    static int Count(const std::string& assetPath);
    static void CleanAll();

    /// Adds a reference that the node's destruction gives back.
    static void AutoRelease(const Ref<Node>& node, const std::string& assetPath);
};

} // namespace QEL::AssetSystem
