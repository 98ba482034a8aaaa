/*
 * Hands out instances of templates by path, reusing released ones before it loads new ones. Load
 * and LoadAsync both try TakePooled first and go to ResourceMgr on a miss. Release parks the
 * instance on a shelf node under the holder and then gives it to the shared CachePool, so the
 * scene tree and the pool must be kept in step.
 */
#include "core/pool/AssetCachePool.h"

#include "core/resource/ResourceMgr.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/Node.h"
#include "engine/scene/SceneManager.h"
#include "engine/tasks/Wait.h"

namespace QEL {
namespace {

constexpr double kPooledDeliverySeconds = 0.01;

void Notify(const Ref<Node>& instance, void (IActiveCacheListener::*message)())
{
    for (const Ref<IActiveCacheListener>& listener : instance->GetComponents<IActiveCacheListener>()) {
        Guarded([&] { ((*listener).*message)(); });
    }
}

} // namespace

AssetCachePool::AssetCachePool(const std::string& name, Ptr<Instances> cachePool,
                               Action<const std::string&, Ref<Node>> onCreateObject, bool isActiveCache)
    : m_Holder(Node::Create(name.empty() ? "[AssetCachePool]" : name)),
      m_Pool(std::move(cachePool)),
      m_OnCreateObject(std::move(onCreateObject)),
      m_IsActiveCache(isActiveCache)
{
    m_Holder->SetPosition({-9000, 0, -9000});
    SceneManager::KeepAcrossLoads(m_Holder);
}

AssetCachePool::~AssetCachePool()
{
    Destroy(m_Holder);
}

Ref<Node> AssetCachePool::Load(const std::string& path)
{
    if (Ref<Node> pooled = TakePooled(path)) {
        return pooled;
    }
    Ref<Node> instance = ResourceMgr::LoadGameObject(path);
    if (instance) {
        m_OnCreateObject(path, instance);
    }
    return instance;
}

void AssetCachePool::LoadAsync(const std::string& path, Action<Ref<Node>> onOver)
{
    Deliver(path, TakePooled(path), std::move(onOver));
}

void AssetCachePool::Release(const std::string& path, const Ref<Node>& instance)
{
    if (!instance) {
        return;
    }
    // Shelving comes before the hand-over to the pool below, which may destroy the instance at
    // once when it refuses it or the path is full. Nothing may use the instance after that.
    instance->SetParent(ShelfFor(path), false);
    if (m_IsActiveCache) {
        instance->SetLocalPosition(Vector3::Zero);
        Notify(instance, &IActiveCacheListener::OnActiveCacheRelease);
    } else {
        instance->SetActive(false);
    }
    m_Pool->Release(path, instance);
}

Ref<Node> AssetCachePool::TakePooled(const std::string& path)
{
    // Passes over instances that were destroyed while they waited.
    while (m_Pool->Count(path) > 0) {
        // The count check keeps Get from calling its create function, so a miss is settled by the
        // caller. Each pass removes one entry: with three waiting and the last two destroyed, the
        // third pass returns the live one.
        if (Ref<Node> pooled = m_Pool->Get(path)) {
            if (m_IsActiveCache) {
                Notify(pooled, &IActiveCacheListener::OnActiveCacheGet);
            }
            return pooled;
        }
    }
    return nullptr;
}

// Path and callback are taken by value because the coroutine outlives the call that started it.
// The pooled instance has already left the pool, so no other taker can get it during the delay.
Task<> AssetCachePool::Deliver(std::string path, Ref<Node> pooled, Action<Ref<Node>> onOver)
{
    Ref<Node> instance = pooled;
    if (instance) {
        co_await DelayUnscaled(kPooledDeliverySeconds);
    } else {
        instance = co_await ResourceMgr::LoadGameObjectAsync(path);
        if (instance) {
            m_OnCreateObject(path, instance);
        }
    }
    if (onOver) {
        onOver(instance);
    } else {
        // After a failed load the instance is empty, and Release ignores it.
        Release(path, instance);
    }
}

Ref<Node> AssetCachePool::ShelfFor(const std::string& path)
{
    // Not `Find`, which would read the slashes of the path as a hierarchy.
    for (const Ptr<Node>& shelf : m_Holder->Children()) {
        if (shelf->Name == path) {
            return shelf;
        }
    }
    return Node::Create(path, m_Holder);
}

} // namespace QEL
