#pragma once

#include "core/pool/CachePool.h"

#include <string>

namespace QEL {

/// Implemented by components that want to know when an active cache takes their instance or hands it out.
class IActiveCacheListener
{
public:
    virtual ~IActiveCacheListener() = default;

    virtual void OnActiveCacheGet() = 0;
    virtual void OnActiveCacheRelease() = 0;
};

/// Instances of templates, kept by path for reuse under a holder node far out of sight. Main thread only.
///
/// A normal cache switches a released instance off, and the taker switches it on. An active cache leaves it on, which
/// is cheaper for what is costly to enable.
class AssetCachePool final : public Object
{
public:
    using Instances = CachePool<Ref<Node>>;

    /// `onCreateObject` hears of each newly loaded instance, with its path.
    AssetCachePool(const std::string& name, Ptr<Instances> cachePool,
                   Action<const std::string&, Ref<Node>> onCreateObject = nullptr, bool isActiveCache = false);
    AssetCachePool(const AssetCachePool&) = delete;
    AssetCachePool& operator=(const AssetCachePool&) = delete;
    ~AssetCachePool() override;

    const Ptr<Instances>& Pool() const { return m_Pool; }
    const Ref<Node>& Holder() const { return m_Holder; }

    /// The instance released last for the path, else a new one; empty if the asset does not load.
    Ref<Node> Load(const std::string& path);

    /// The same, never inside the call. If the callback's owner is gone by then, the instance goes to the cache.
    void LoadAsync(const std::string& path, Action<Ref<Node>> onOver);

    void Release(const std::string& path, const Ref<Node>& instance);

private:
    Ref<Node> TakePooled(const std::string& path);
    Task<> Deliver(std::string path, Ref<Node> pooled, Action<Ref<Node>> onOver);
    Ref<Node> ShelfFor(const std::string& path);

    Ref<Node> m_Holder;
    Ptr<Instances> m_Pool;
    Action<const std::string&, Ref<Node>> m_OnCreateObject;
    bool m_IsActiveCache;
};

} // namespace QEL
