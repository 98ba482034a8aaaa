#pragma once

#include "assets/Fwd.h"
#include "base/containers/OrderedMap.h"
#include "core/singleton/Singleton.h"
#include "engine/tasks/Task.h"

#include <mutex>
#include <string>
#include <vector>

namespace engine {
class Bundle;
class BundleManifest;
} // namespace engine

namespace QEL::AssetSystem {

class BundleAutoUnloader;

/// The registry of bundle wrappers, the manifest of their dependencies, and the unloading of idle ones. Main thread.
class AssetBundleManager : public Singleton<AssetBundleManager>
{
public:
    /// Fails when the manifest's bundle cannot be opened.
    Task<> Init();
    /// Follows a rebuilt asset table: the manifest, then every bundle that no loaded one depends on.
    void Reload();
    /// Forgets the wrappers but leaves their bundles open, so what was handed out stays usable.
    void DeInit();

    /// Opens nothing. None for an empty name.
    Ptr<AssetBundleWrapper> GetOrCreateAssetBundle(const std::string& bundleName);
    Ptr<AssetBundleWrapper> GetAssetBundle(const std::string& bundleName) const;
    /// The name's ".ab" may be left out.
    void UnloadAssetBundle(std::string bundleName, bool unloadAllLoadedObjects);

private:
    void OpenManifestBundle();
    void CloseManifestBundle();
    void ReloadBundle(AssetBundleWrapper& wrapper) const;

    void StartAutoUnloadBundles();
    void StopAutoUnloadBundles();
    std::vector<std::string> FindIdleBundles() const;
    void UnloadIfIdle(const std::string& bundleName);

    /// The auto-unload thread reads the registry under this lock, so the main thread takes it to change it.
    mutable std::mutex m_Mutex;
    OrderedMap<std::string, Ptr<AssetBundleWrapper>> m_BundleWrappers;
    Ref<Bundle> m_ManifestBundle;
    Ptr<BundleManifest> m_Manifest;
    Ptr<BundleAutoUnloader> m_AutoUnloader;
};

} // namespace QEL::AssetSystem
