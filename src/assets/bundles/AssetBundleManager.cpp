/*
 * Keeps one wrapper for each bundle name, and the manifest that tells wrappers what they depend
 * on. A background unloader asks FindIdleBundles for candidates and hands names to UnloadIfIdle,
 * which checks again before it unloads. Because that search walks the map from another thread,
 * adding and erasing entries happen under the mutex. Init starts the unloader last, and DeInit
 * stops it first.
 */
#include "assets/bundles/AssetBundleManager.h"

#include "assets/AssetLog.h"
#include "assets/AssetSystemConfig.h"
#include "assets/R.h"
#include "assets/bundles/AssetBundleLoader.h"
#include "assets/bundles/AssetBundleWrapper.h"
#include "assets/bundles/BundleAutoUnloader.h"
#include "engine/assets/BundleManifest.h"

namespace QEL::AssetSystem {
namespace {

constexpr float kMillisecondsPerTimerUnit = 100000;

} // namespace

Task<> AssetBundleManager::Init()
{
    OpenManifestBundle();
    m_Manifest =
        co_await m_ManifestBundle->LoadAsync<BundleManifest>(std::string(BundleManifest::kAssetPath))->Finished();
    StartAutoUnloadBundles();
}

void AssetBundleManager::Reload()
{
    // The manifest is read again: a patch may change what a bundle depends on, and the old one would leave a
    // changed bundle's new dependencies closed.
    OpenManifestBundle();
    m_Manifest = m_ManifestBundle->Load<BundleManifest>(BundleManifest::kAssetPath);

    // Walks a copy, so that bundles which InitDependencies may register cannot disturb the loops.
    const std::vector<Ptr<AssetBundleWrapper>> wrappers = m_BundleWrappers.Values();
    if (m_Manifest) {
        for (const Ptr<AssetBundleWrapper>& wrapper : wrappers) {
            wrapper->InitDependencies(*m_Manifest);
        }
    }
    // A second loop, because ReloadBundle judges by DependentTo: every wrapper needs its new
    // dependencies before the first one is reloaded.
    for (const Ptr<AssetBundleWrapper>& wrapper : wrappers) {
        ReloadBundle(*wrapper);
    }
}

void AssetBundleManager::DeInit()
{
    // Comes before the clear, which takes no lock, since the search for idle bundles walks the
    // same map.
    StopAutoUnloadBundles();
    CloseManifestBundle();
    m_BundleWrappers.clear();
}

Ptr<AssetBundleWrapper> AssetBundleManager::GetOrCreateAssetBundle(const std::string& bundleName)
{
    Ptr<AssetBundleWrapper> wrapper = GetAssetBundle(bundleName);
    // An empty name gives null and registers nothing.
    if (wrapper || bundleName.empty()) {
        return wrapper;
    }
    wrapper = New<AssetBundleWrapper>(bundleName);
    {
        // It is registered first, so that bundles which depend on each other find it.
        const std::scoped_lock lock(m_Mutex);
        m_BundleWrappers[bundleName] = wrapper;
    }
    // Outside the lock, because setting up dependencies may enter this method again. Until a
    // manifest is loaded a wrapper gets no dependencies here; Reload sets them for all wrappers.
    if (m_Manifest) {
        wrapper->InitDependencies(*m_Manifest);
    }
    return wrapper;
}

Ptr<AssetBundleWrapper> AssetBundleManager::GetAssetBundle(const std::string& bundleName) const
{
    return m_BundleWrappers.GetOr(bundleName, nullptr);
}

void AssetBundleManager::UnloadAssetBundle(std::string bundleName, bool unloadAllLoadedObjects)
{
    // Callers may leave out the ending: "ui" and "ui.ab" both look for "ui.ab".
    // GetOrCreateAssetBundle adds no ending, so names must carry it there.
    if (!bundleName.ends_with(".ab")) {
        bundleName += ".ab";
    }
    const Ptr<AssetBundleWrapper> wrapper = GetAssetBundle(bundleName);
    if (!wrapper) {
        AssetLog().Error("bundle not loaded: {0}", bundleName);
        return;
    }
    // The local pointer keeps the wrapper alive through the erase, and the lock covers only the
    // change to the map.
    wrapper->UnloadBundle(unloadAllLoadedObjects);
    const std::scoped_lock lock(m_Mutex);
    m_BundleWrappers.erase(bundleName);
}

void AssetBundleManager::OpenManifestBundle()
{
    // The old bundle must be closed first: the loader returns a bundle that is already open under
    // the name, which would bring back the old manifest.
    CloseManifestBundle();
    // The name is used twice: a BundleSaveName of "Bundles" gives "Bundles/Bundles.ab".
    const std::string name = Format("{0}/{0}.ab", R::Cfg().AssetSystem.BundleSaveName);
    m_ManifestBundle = AssetBundleLoader::I().LoadAssetBundle(name);
    if (!m_ManifestBundle) {
        throw std::runtime_error("the manifest bundle " + name + " cannot be opened");
    }
}

void AssetBundleManager::CloseManifestBundle()
{
    if (m_ManifestBundle) {
        m_ManifestBundle->Unload(false);
    }
}

void AssetBundleManager::ReloadBundle(AssetBundleWrapper& wrapper) const
{
    const std::string& name = wrapper.BundleName();
    for (const auto& [otherName, other] : m_BundleWrappers) {
        // Only loaded dependents block a reload. If loaded bundle A depends on B, B is skipped
        // with a warning, while A is reloaded unless another loaded bundle depends on it.
        if (other->IsLoaded() && std::ranges::count(other->DependentTo(), name) > 0) {
            AssetLog().Warning("can't reload bundle {0} because it is depended by {1}", name, otherName);
            return;
        }
    }
    wrapper.ReloadBundle();
}

void AssetBundleManager::StartAutoUnloadBundles()
{
    if (m_AutoUnloader) {
        StopAutoUnloadBundles();
    }
    // A setting of 0.5 gives 50000 milliseconds. Settings above about 21474 would not fit the
    // 32-bit count.
    const auto period = static_cast<int32_t>(R::Cfg().BundleManager.AutoUnloadBundleTimer * kMillisecondsPerTimerUnit);
    // Both callbacks capture this, so the unloader must be stopped before the manager goes away.
    m_AutoUnloader = New<BundleAutoUnloader>(
        std::chrono::milliseconds(period), [this] { return FindIdleBundles(); },
        [this](const std::string& name) { UnloadIfIdle(name); });
}

void AssetBundleManager::StopAutoUnloadBundles()
{
    // The member is emptied before Stop, so a second call finds no unloader and only logs.
    if (const Ptr<BundleAutoUnloader> unloader = std::exchange(m_AutoUnloader, nullptr)) {
        unloader->Stop();
    }
    AssetLog().Log("stop auto unload thread");
}

std::vector<std::string> AssetBundleManager::FindIdleBundles() const
{
    std::vector<std::string> names;
    // Held for the whole walk. Names are returned instead of wrappers, so the search keeps no
    // wrapper alive.
    const std::scoped_lock lock(m_Mutex);
    for (const auto& [name, wrapper] : m_BundleWrappers) {
        if (wrapper->Unloadable()) {
            names.push_back(name);
        }
    }
    return names;
}

/// The bundle may have been used since the other thread saw it idle.
void AssetBundleManager::UnloadIfIdle(const std::string& bundleName)
{
    const Ptr<AssetBundleWrapper> wrapper = GetAssetBundle(bundleName);
    // The name may also have been unloaded or registered anew in between, hence the fresh lookup
    // and the null check.
    if (wrapper && wrapper->Unloadable()) {
        UnloadAssetBundle(bundleName, true);
    }
}

} // namespace QEL::AssetSystem
