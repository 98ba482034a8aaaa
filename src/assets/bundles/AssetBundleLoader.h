#pragma once

#include "core/singleton/Singleton.h"
#include "engine/assets/Bundle.h"

#include <string>
#include <unordered_map>

namespace QEL::AssetSystem {

/// Opens bundle files by name, and lets callers share an open that is under way. Main thread only.
/// A bundle that has no location throws; one that cannot be opened is logged and gives none.
class AssetBundleLoader : public Singleton<AssetBundleLoader>
{
public:
    Ptr<Bundle> LoadAssetBundle(const std::string& bundleName);
    Task<Ptr<Bundle>> LoadAssetBundleAsync(std::string bundleName);
    bool IsBundleLoading(const std::string& bundleName) const;

private:
    /// Observed only: each request belongs to the task that waits for it.
    std::unordered_map<std::string, Ref<LoadRequest<Bundle>>> m_BundleCreateRequest;
};

} // namespace QEL::AssetSystem
