#pragma once

#include "assets/Fwd.h"
#include "assets/bundles/BundleRefCounts.h"
#include "assets/table/Asset.h"
#include "engine/assets/Bundle.h"

#include <atomic>
#include <set>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

namespace engine {
class BundleManifest;
}

namespace QEL::AssetSystem {

/// Why a bundle must stay, the first reason that holds; or that it may go.
enum class AssetBundleState
{
    Accessing = 1,
    Loading = 2,
    AssetUsed = 3,
    BundleRefCounter = 4,
    Unloadable = 6,
};

/// Stands for one bundle: opens it and its dependencies on first use, and keeps the assets that are in use.
/// Main thread, but any thread may ask for its name and state.
class AssetBundleWrapper : public Object
{
public:
    explicit AssetBundleWrapper(std::string bundleName);

    const std::string& BundleName() const { return m_BundleName; }
    bool IsLoaded() const { return static_cast<bool>(m_Content); }
    AssetBundleState State() const;
    bool Unloadable() const { return State() == AssetBundleState::Unloadable; }

    /// Takes the place of what an earlier manifest said.
    void InitDependencies(const BundleManifest& manifest);
    /// Direct and indirect dependencies. They are kept by name, since their wrappers come and go.
    const std::vector<std::string>& DependentTo() const { return m_DependentTo; }

    /// Empty for an asset that is missing or of another type. Throws when the bundle cannot be opened.
    Ptr<engine::Asset> LoadAsset(const std::string& assetPath, const std::type_info& type, const AtlasAsset& atlas);
    Task<Ptr<engine::Asset>> LoadAssetAsync(std::string assetPath, const std::type_info* type, AtlasAsset atlas);
    /// The asset itself lives on until the bundle is unloaded.
    void UnloadAsset(const std::string& assetPath);

    void UnloadBundle(bool unloadAllLoadedObjects);
    /// Opens the file that the asset table names now. What was handed out stays usable.
    void ReloadBundle();

private:
    class PendingLoad;

    void LoadBundle();
    Task<> LoadBundleAsync();
    bool OpenFile();
    Task<bool> OpenFileAsync();
    void CloseFile(bool destroyLoaded);
    void HandleDependBundles();
    Task<> HandleDependBundlesAsync();
    Ptr<AssetBundleWrapper> HoldDependency(const std::string& bundleName);

    void BeginLoad(const std::string& assetPath);
    Ptr<engine::Asset> ReadAsset(const std::string& assetPath, const std::type_info& type, const AtlasAsset& atlas);
    void Access();

    const std::string m_BundleName;
    const float m_AccessWaitTime; // seconds
    std::vector<std::string> m_DependentTo;
    BundleRefCounts m_HeldDependencies;
    Ref<Bundle> m_Content;
    // By path hash: the assets in use, and those that an asynchronous load waits for.
    std::unordered_map<int32_t, Ptr<engine::Asset>> m_Assets;
    std::multiset<int32_t> m_PendingAssets;

    // What the auto-unload thread reads.
    std::atomic<int64_t> m_AccessTime; // a stamp of StopWatchEx
    std::atomic<bool> m_IsLoading = false;
    std::atomic<bool> m_HasAssets = false;
};

} // namespace QEL::AssetSystem
