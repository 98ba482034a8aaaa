/*
 * Opens a bundle file together with the files it depends on, reads assets from it and keeps track
 * of whether it may be closed again. The blocking and the asynchronous load take the same path:
 * stamp the access time, open the own file, hold and open the dependencies, then read the asset
 * and record it. The atomics set along the way, together with the shared reference counts, are
 * what State() judges by. InitDependencies has to fill the dependency list before a load, since a
 * load only opens what is listed there.
 */
#include "assets/bundles/AssetBundleWrapper.h"

#include "assets/AssetLog.h"
#include "assets/AssetSystemConfig.h"
#include "assets/R.h"
#include "assets/StopWatchEx.h"
#include "assets/bundles/AssetBundleLoader.h"
#include "assets/bundles/AssetBundleManager.h"
#include "assets/table/AssetHashCode.h"
#include "base/log/Log.h"
#include "engine/assets/BundleManifest.h"
#include "engine/assets/SpriteAtlas.h"
#include "engine/render/Sprite.h"

namespace QEL::AssetSystem {
namespace {

void ReportDependencyError(const std::string& bundleName)
{
    // This works only inside a catch block, because std::current_exception() is empty elsewhere.
    AssetLog().Error("load depend bundle error: {0} {1}", bundleName, DescribeException(std::current_exception()));
}

} // namespace

/// Keeps the bundle from being unloaded while an asynchronous load waits.
class AssetBundleWrapper::PendingLoad
{
public:
    // Keeps the position of its own entry, since several loads of one path put equal hashes into
    // the multiset.
    PendingLoad(AssetBundleWrapper* wrapper, const std::string& assetPath)
        : m_Wrapper(wrapper), m_Entry(wrapper->m_PendingAssets.insert(AssetHashCode::GetAssetPathHashCode(assetPath)))
    {
        wrapper->m_IsLoading = true;
    }

    // A copy would erase the same entry a second time.
    PendingLoad(const PendingLoad&) = delete;
    PendingLoad& operator=(const PendingLoad&) = delete;

    ~PendingLoad()
    {
        AssetBundleWrapper* wrapper = m_Wrapper.Get();
        // Erasing by position removes one entry, where erasing by value would remove all equal
        // ones. With two loads of one path under way, the first to end leaves one entry and the
        // wrapper still counts as loading.
        wrapper->m_PendingAssets.erase(m_Entry);
        wrapper->m_IsLoading = !wrapper->m_PendingAssets.empty();
    }

private:
    Ptr<AssetBundleWrapper> m_Wrapper;
    std::multiset<int32_t>::iterator m_Entry;
};

AssetBundleWrapper::AssetBundleWrapper(std::string bundleName)
    : m_BundleName(std::move(bundleName)), m_AccessWaitTime(R::Cfg().BundleManager.AccessingBundleWaitTime)
{
    // A new wrapper starts as just accessed, so it is not seen as idle between its creation and
    // its first load.
    Access();
    AssetLog().Log("create asset bundle wrapper: {0}, content: {1}", m_BundleName, IsLoaded());
}

// The tests run from the most short-lived reason to the most lasting one, and the first that holds
// is the answer. With a wait time of 5 seconds, a bundle touched 3 seconds ago is Accessing even
// if it also has assets in use; after 5 seconds the other tests decide.
AssetBundleState AssetBundleWrapper::State() const
{
    if (StopWatchEx::Used(m_AccessTime) < m_AccessWaitTime) {
        return AssetBundleState::Accessing;
    }
    if (m_IsLoading) {
        return AssetBundleState::Loading;
    }
    if (m_HasAssets) {
        return AssetBundleState::AssetUsed;
    }
    // The count covers all wrappers that hold this bundle, so it can be above zero while this
    // wrapper has nothing loaded itself.
    const bool isDependedOn = BundleRefCounts::GetRefCounter(m_BundleName) > 0;
    return isDependedOn ? AssetBundleState::BundleRefCounter : AssetBundleState::Unloadable;
}

// The manifest knows bundles without the save folder, while the registry has them with it. With
// the folder "data/", the bundle "data/ui.ab" is looked up as "ui.ab", and its dependency
// "font.ab" is stored as "data/font.ab". Counts already held under an earlier list are left alone
// here; UnloadBundle gives them back.
void AssetBundleWrapper::InitDependencies(const BundleManifest& manifest)
{
    AssetLog().Log("init dependencies: {0}", m_BundleName);
    const std::string folder = R::Cfg().AssetSystem.BundleSaveName + "/";
    m_DependentTo.clear();
    for (const std::string& name : manifest.GetAllDependencies(Replace(m_BundleName, folder, ""))) {
        const Ptr<AssetBundleWrapper> dependency = AssetBundleManager::I().GetOrCreateAssetBundle(folder + name);
        AssetLog().Log("load dependencies : {0} -> {1}", m_BundleName, dependency->BundleName());
        m_DependentTo.push_back(dependency->BundleName());
    }
}

Ptr<engine::Asset> AssetBundleWrapper::LoadAsset(const std::string& assetPath, const std::type_info& type,
                                                 const AtlasAsset& atlas)
{
    BeginLoad(assetPath);
    LoadBundle();
    return ReadAsset(assetPath, type, atlas);
}

// The path and the atlas are taken by value, because the coroutine still needs them after the
// caller has moved on.
Task<Ptr<engine::Asset>> AssetBundleWrapper::LoadAssetAsync(std::string assetPath, const std::type_info* type,
                                                            AtlasAsset atlas)
{
    BeginLoad(assetPath);
    // Has to come after BeginLoad, which would otherwise find this very load as an earlier one,
    // and before the first wait, during which the unload thread may look. It ends after ReadAsset
    // has set m_HasAssets, so there is no moment at which a loaded bundle looks idle.
    const PendingLoad pending(this, assetPath);
    co_await LoadBundleAsync();
    co_return ReadAsset(assetPath, *type, atlas);
}

void AssetBundleWrapper::BeginLoad(const std::string& assetPath)
{
    Access();
    // An overlapping load is only logged; both go on and read the asset.
    if (m_PendingAssets.contains(AssetHashCode::GetAssetPathHashCode(assetPath))) {
        AssetLog().Log("async load asset exist: {0}", assetPath);
    }
}

/// The engine's bundle reads each asset once and shares it, so loads that overlap get the same object.
Ptr<engine::Asset> AssetBundleWrapper::ReadAsset(const std::string& assetPath, const std::type_info& type,
                                                 const AtlasAsset& atlas)
{
    // The content is empty when the file could not be opened, or when the bundle was closed while
    // an asynchronous load waited.
    if (!m_Content) {
        throw std::runtime_error("the bundle " + m_BundleName + " cannot be opened to load " + assetPath);
    }
    Ptr<engine::Asset> asset;
    if (type == typeid(Sprite) && !atlas.Atlas.empty()) {
        // The sprite is taken out of its atlas, which this same method reads first; the empty
        // atlas argument sends that inner call to the plain read below. Without a sprite name of
        // its own, the asset path serves as the name.
        const Ptr<SpriteAtlas> packed = ReadAsset(atlas.Atlas, typeid(SpriteAtlas), {}).As<SpriteAtlas>();
        asset = packed ? packed->GetSprite(atlas.Name.empty() ? assetPath : atlas.Name) : nullptr;
    } else {
        // An asset of another type gives none, whether or not a load of its path is under way: the answer does not
        // hang on how the loads of others happen to overlap.
        asset = m_Content->LoadAs(assetPath, type);
    }
    if (asset) {
        // Loading a path again overwrites its entry, so one UnloadAsset clears it however often it
        // was loaded. A failed load records nothing and so does not keep the bundle open.
        m_Assets[AssetHashCode::GetAssetPathHashCode(assetPath)] = asset;
        m_HasAssets = true;
    }
    return asset;
}

// Stamps the access time too, so the bundle stays for the whole wait time after its last asset is
// given back, and a quick new load finds it open.
void AssetBundleWrapper::UnloadAsset(const std::string& assetPath)
{
    Access();
    m_Assets.erase(AssetHashCode::GetAssetPathHashCode(assetPath));
    m_HasAssets = !m_Assets.empty();
}

void AssetBundleWrapper::UnloadBundle(bool unloadAllLoadedObjects)
{
    // Without this the dependencies would keep a count from a closed bundle and never become
    // unloadable.
    m_HeldDependencies.ReleaseAllRefCounter();
    AssetLog().Log("release all ref counter: {0}", m_BundleName);
    CloseFile(unloadAllLoadedObjects);
    AssetLog().Log("<color='green'>UNLOAD BUNDLE: {0}, UnloadAllLoadedObjects: {1}</color>", m_BundleName,
                   unloadAllLoadedObjects);
}

// Loaded objects survive, but the records of assets in use are cleared with the old file. The
// counts on dependencies stay, and LoadBundle adds those that are new in the list.
void AssetBundleWrapper::ReloadBundle()
{
    CloseFile(false);
    LoadBundle();
    AssetLog().Log("<color='red'>RELOAD BUNDLE: {0}</color>", m_BundleName);
}

// Every load sees to the dependencies, also when the bundle's own file is open: an earlier load may still be at it.
void AssetBundleWrapper::LoadBundle()
{
    if (OpenFile()) {
        HandleDependBundles();
    }
}

Task<> AssetBundleWrapper::LoadBundleAsync()
{
    if (co_await OpenFileAsync()) {
        co_await HandleDependBundlesAsync();
    }
}

bool AssetBundleWrapper::OpenFile()
{
    // A failed open leaves the content empty, so the next load tries again.
    if (!m_Content) {
        m_Content = AssetBundleLoader::I().LoadAssetBundle(m_BundleName);
    }
    return IsLoaded();
}

Task<bool> AssetBundleWrapper::OpenFileAsync()
{
    if (!m_Content) {
        m_Content = co_await AssetBundleLoader::I().LoadAssetBundleAsync(m_BundleName);
    }
    co_return IsLoaded();
}

void AssetBundleWrapper::CloseFile(bool destroyLoaded)
{
    // The member is emptied before the unload, so IsLoaded() is already false while it runs. On a
    // bundle that is not open, only the records are cleared.
    if (const Ref<Bundle> content = std::exchange(m_Content, nullptr)) {
        content->Unload(destroyLoaded);
    }
    m_Assets.clear();
    // Must change together with m_Assets, or State() would go on reporting assets in use.
    m_HasAssets = false;
}

// The list includes the indirect dependencies, so opening files is enough, and bundles may depend on each other.
void AssetBundleWrapper::HandleDependBundles()
{
    for (const std::string& name : m_DependentTo) {
        // The catch is inside the loop, so one broken dependency is logged and the others are
        // still opened.
        try {
            HoldDependency(name)->OpenFile();
        } catch (...) {
            ReportDependencyError(name);
        }
    }
}

Task<> AssetBundleWrapper::HandleDependBundlesAsync()
{
    // A reload may change the list meanwhile.
    for (const std::string& name : std::vector(m_DependentTo)) {
        try {
            co_await HoldDependency(name)->OpenFileAsync();
        } catch (...) {
            ReportDependencyError(name);
        }
    }
}

/// What a dependency has loaded refers to its own dependencies, so it holds those for as long as it stays itself.
Ptr<AssetBundleWrapper> AssetBundleWrapper::HoldDependency(const std::string& bundleName)
{
    // Counted before the file is opened, so that the dependency is not taken for idle in between.
    // If A depends on B and C, and B on C, loading A leaves one count on B and two on C: A's and
    // B's. Once A is unloaded, C still has the count from B.
    m_HeldDependencies.AddRefCounter(bundleName);
    Ptr<AssetBundleWrapper> dependency = AssetBundleManager::I().GetOrCreateAssetBundle(bundleName);
    for (const std::string& indirect : dependency->m_DependentTo) {
        dependency->m_HeldDependencies.AddRefCounter(indirect);
    }
    return dependency;
}

void AssetBundleWrapper::Access()
{
    m_AccessTime = StopWatchEx::Now();
}

} // namespace QEL::AssetSystem
