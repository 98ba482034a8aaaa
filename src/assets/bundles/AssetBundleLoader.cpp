#include "assets/bundles/AssetBundleLoader.h"

#include "assets/AssetLog.h"
#include "assets/bundles/AssetBundleLocation.h"

namespace QEL::AssetSystem {
namespace {

/// The engine's bundle of that name, when it is open already: a restart of the facade finds those it has forgotten.
Ptr<Bundle> FindOpenBundle(const std::string& bundleName)
{
    for (const Ptr<Bundle>& open : Bundle::AllOpen()) {
        if (open->Name() == bundleName) {
            return open;
        }
    }
    return nullptr;
}

/// After a failed open. The engine refuses a bundle that is open already, and then that one serves.
Ptr<Bundle> ReloadAssetBundle(const BundleLocation& location, const std::string& bundleName)
{
    AssetLog().Assert(false, "load from file failed: {0}", bundleName);
    if (Ptr<Bundle> open = FindOpenBundle(bundleName)) {
        AssetLog().Log("reload bundle success: {0}", bundleName);
        return open;
    }
    Ptr<Bundle> bundle = Bundle::Open(location.Path, location.Offset);
    AssetLog().Assert(bundle != nullptr, "reload bundle failed: {0}", bundleName);
    return bundle;
}

} // namespace

Ptr<Bundle> AssetBundleLoader::LoadAssetBundle(const std::string& bundleName)
{
    if (IsBundleLoading(bundleName)) {
        AssetLog().Log("async load exist: {0}", bundleName);
        // A request may have been finished early, and its bundle closed again since.
        if (const Ref<Bundle> shared = m_BundleCreateRequest.at(bundleName)->Result()) {
            return shared;
        }
    }
    // Looked for before the open, which would fail on it and log an error for what is no fault.
    if (Ptr<Bundle> open = FindOpenBundle(bundleName)) {
        return open;
    }
    const BundleLocation location = AssetBundleLocation::Get(bundleName);
    const Ptr<Bundle> bundle = Bundle::Open(location.Path, location.Offset);
    return bundle ? bundle : ReloadAssetBundle(location, bundleName);
}

Task<Ptr<Bundle>> AssetBundleLoader::LoadAssetBundleAsync(std::string bundleName)
{
    if (IsBundleLoading(bundleName)) {
        co_return LoadAssetBundle(bundleName);
    }
    if (Ptr<Bundle> open = FindOpenBundle(bundleName)) {
        co_return open;
    }
    const BundleLocation location = AssetBundleLocation::Get(bundleName);
    const Ptr<LoadRequest<Bundle>> request = Bundle::OpenAsync(location.Path, location.Offset);
    m_BundleCreateRequest[bundleName] = request;
    const Ref<Bundle> bundle = co_await request->Finished();
    m_BundleCreateRequest.erase(bundleName);
    co_return bundle ? Ptr(bundle) : ReloadAssetBundle(location, bundleName);
}

bool AssetBundleLoader::IsBundleLoading(const std::string& bundleName) const
{
    const auto found = m_BundleCreateRequest.find(bundleName);
    return found != m_BundleCreateRequest.end() && found->second;
}

} // namespace QEL::AssetSystem
