/*
 * Keeps a process-wide table of how many references each asset path has; a path without references
 * has no entry.
 */
#include "assets/loading/AssetReferenceCounter.h"

#include "assets/loading/AutoAssetReference.h"
#include "base/object/Immortal.h"
#include "engine/scene/Node.h"

#include <unordered_map>

namespace QEL::AssetSystem {
namespace {

struct Counts : std::unordered_map<std::string, int>
{};

} // namespace

void AssetReferenceCounter::Add(const std::string& assetPath)
{
    ++Immortal<Counts>()[assetPath];
}

bool AssetReferenceCounter::Remove(const std::string& assetPath)
{
    Counts& counts = Immortal<Counts>();
    const auto found = counts.find(assetPath);
    // A count of 2 drops to 1 and gives false; a count of 1 drops to 0, is erased and gives true.
    // An unknown path gives false as well, so it is never reported as a last reference.
    if (found == counts.end() || --found->second > 0) {
        return false;
    }
    counts.erase(found);
    return true;
}

int AssetReferenceCounter::Count(const std::string& assetPath)
{
    const Counts& counts = Immortal<Counts>();
    const auto found = counts.find(assetPath);
    return found == counts.end() ? 0 : found->second;
}

void AssetReferenceCounter::CleanAll()
{
    Immortal<Counts>().clear();
}

void AssetReferenceCounter::AutoRelease(const Ref<Node>& node, const std::string& assetPath)
{
    // The component's setter adds the reference, so none is added here.
    node->AddComponent<AutoAssetReference>()->SetAssetName(assetPath);
}

} // namespace QEL::AssetSystem
