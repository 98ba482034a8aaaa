/*
 * Keeps the table of live actors by id, and the two caches that their models can come from and
 * return to. A new actor takes its id from a counter or from the caller, loads through the pool
 * that its cache type selects, and stays in the table until a destroy call unloads it. Table,
 * counter, limits and caches are function-local statics shared by the static methods. Init has to
 * come before the first use of a cache, because a pool is given its limits when it is made.
 */
#include "actors/actor/ActorMgr.h"

#include "actors/actor/ActorModelParts.h"
#include "actors/actor/ActorUvAnim.h"
#include "actors/actor/AnimationEventReceiver.h"
#include "core/log/D.h"
#include "core/pool/AssetCachePool.h"
#include "core/pool/ObjectAliveHandler.h"
#include "engine/loop/FrameLoop.h"
#include "engine/scene/Destroy.h"

namespace Q7::ScriptCore {
namespace {

struct ActorRegistry
{
    // Decides only whether an unknown id is worth an error in DestroyActor; creating and finding
    // actors work without it.
    bool isInitialized = false;
    ActorCacheConfig CacheConfig;
    std::map<std::int64_t, Ptr<QELActor>> m_Actors;
    std::int64_t m_IDCounter = 1;
};

ActorRegistry& Registry()
{
    static ActorRegistry registry;
    return registry;
}

// The pool gets engine::Destroy as its way to dispose of an instance, and is registered for
// auto-release at 120000 ms, which is two minutes.
Ptr<QEL::AssetCachePool> MakeCache(const char* name, int typeMax, int elementMax, bool active)
{
    const auto pool = New<QEL::AssetCachePool::Instances>(typeMax, elementMax, nullptr,
                                                          [](const Ref<Node>& instance) { engine::Destroy(instance); });
    QEL::ObjectAliveHandler::AutoRelease(pool.Get(), ActorCachePool::ObjectAutoReleaseTimeMs);
    return New<QEL::AssetCachePool>(name, pool, nullptr, active);
}

/// The two caches of one run of the engine. Their holders and the models on them go with the run's scene, so the next
/// run makes caches of its own, with the limits that it was given.
struct RunCaches
{
    Ptr<QEL::AssetCachePool> Normal;
    Ptr<QEL::AssetCachePool> Active;
};

RunCaches& Caches()
{
    static RunCaches caches = [] {
        // Added once, with the static's initializer. The hook calls Caches() again only when it
        // runs, after the static is complete.
        engine::FrameLoop::On(engine::FramePhase::Shutdown).Add([] { Caches() = {}; });
        return RunCaches();
    }();
    return caches;
}

} // namespace

// Null for `NoCache` is a valid answer: QELActor then loads without a pool and lets the model go
// with its node.
Ptr<QEL::AssetCachePool> ActorCachePool::GetCachePool(ActorCacheType type)
{
    switch (type) {
    case ActorCacheType::Cache:
        return GetNormalCache();
    case ActorCacheType::ActiveCache:
        return GetActiveCache();
    case ActorCacheType::NoCache:
        break;
    }
    return nullptr;
}

const Ptr<QEL::AssetCachePool>& ActorCachePool::GetNormalCache()
{
    // A reference to the slot itself, so the assignment below fills the shared cache. Callers get
    // the same slot, which is null again after shutdown; copy the pointer to hold on to the pool.
    Ptr<QEL::AssetCachePool>& cache = Caches().Normal;
    if (!cache) {
        cache = MakeCache("[ActorCachePool]", ActorMgr::CacheConfig().ActorTypeMaxCount,
                          ActorMgr::CacheConfig().ActorElementMaxCount, false);
    }
    return cache;
}

const Ptr<QEL::AssetCachePool>& ActorCachePool::GetActiveCache()
{
    Ptr<QEL::AssetCachePool>& cache = Caches().Active;
    if (!cache) {
        cache = MakeCache("[ActorActiveCachePool]", ActorMgr::CacheConfig().ActiveActorTypeMaxCount,
                          ActorMgr::CacheConfig().ActiveActorElementMaxCount, true);
    }
    return cache;
}

// Empties the table without unloading anything, so actors of an earlier run must have gone through
// DeInit first. A cache that exists already keeps its old limits.
void ActorMgr::Init(const ActorCacheConfig& cacheConfig)
{
    ActorRegistry& registry = Registry();
    registry.CacheConfig = cacheConfig;
    registry.m_Actors.clear();
    registry.m_IDCounter = 1;
    registry.isInitialized = true;
}

void ActorMgr::DeInit()
{
    // The flag falls first: a pre-unload handler that destroys actors by id during the next call
    // finds no entry, and no error is logged for it.
    Registry().isInitialized = false;
    DestroyActors();
    Registry().m_IDCounter = 1;
}

const ActorCacheConfig& ActorMgr::CacheConfig()
{
    return Registry().CacheConfig;
}

// Skips ids in use: with the counter at 5 and actors 5 and 6 in the table, it returns 7 and leaves
// the counter at 8.
std::int64_t ActorMgr::NextID()
{
    ActorRegistry& registry = Registry();
    // A caller may have chosen an id ahead of the counter.
    while (registry.m_Actors.contains(registry.m_IDCounter)) {
        ++registry.m_IDCounter;
    }
    return registry.m_IDCounter++;
}

Ptr<QELActor> ActorMgr::CreateActor(const std::string& assetPath, bool async, ActorCacheType cacheType,
                                    QELActor::LoadHandler loadedHandler, const std::string& name)
{
    const Ptr<QELActor> actor = New<QELActor>(NextID(), name);
    actor->SetAssetLoadHandler(std::move(loadedHandler));
    actor->Load(assetPath, async, ActorCachePool::GetCachePool(cacheType));
    Registry().m_Actors.emplace(actor->ID, actor);
    return actor;
}

Ptr<QELActor> ActorMgr::CreateActor(const Ref<Node>& sceneObject)
{
    const Ptr<QELActor> actor = New<QELActor>(NextID(), std::string());
    // A null object still gives an actor in the table, with an empty node at the origin and a
    // logged error.
    actor->LoadWithSceneObject(sceneObject);
    Registry().m_Actors.emplace(actor->ID, actor);
    return actor;
}

Ptr<QELActor> ActorMgr::CreateActor(std::int64_t id, const std::string& assetPath, bool async, ActorCacheType cacheType,
                                    QELActor::LoadHandler loadedHandler)
{
    if (Registry().m_Actors.contains(id)) {
        QEL::D::Error("[ActorMgr] create actor id{0} already exist", id);
        return nullptr;
    }
    const Ptr<QELActor> actor = New<QELActor>(id, std::string());
    actor->SetAssetLoadHandler(std::move(loadedHandler));
    // Entered before the load, unlike in the overload that picks the id, so a handler run by a
    // synchronous load can find the actor by its id.
    Registry().m_Actors.emplace(id, actor);
    actor->Load(assetPath, async, ActorCachePool::GetCachePool(cacheType));
    return actor;
}

void ActorMgr::DestroyActor(std::int64_t id, ActorCacheType cacheType)
{
    const auto found = Registry().m_Actors.find(id);
    if (found == Registry().m_Actors.end()) {
        // After a log-out the manager has released every actor already; their owners may still let go of them.
        if (Registry().isInitialized) {
            QEL::D::Error("[ActorMgr] Actor {0} not found", id);
        }
        return;
    }
    // This copy keeps the actor alive past the erase. Unload runs handlers that may change the
    // table, so the erase goes by id and not through the iterator.
    const Ptr<QELActor> actor = found->second;
    actor->Unload(ActorCachePool::GetCachePool(cacheType));
    Registry().m_Actors.erase(id);
}

void ActorMgr::DestroyActor(const Ptr<QELActor>& actor, ActorCacheType cacheType)
{
    if (!actor) {
        QEL::D::Error("[ActorMgr] Actor is null");
        return;
    }
    // An actor released already, by the log-out or before, whose id a newer actor has taken: that one stays.
    const auto found = Registry().m_Actors.find(actor->ID);
    if (found != Registry().m_Actors.end() && found->second != actor) {
        return;
    }
    DestroyActor(actor->ID, cacheType);
}

void ActorMgr::DestroyActors()
{
    // The actors are moved out first, so handlers that call back into the manager cannot disturb
    // the loop. The clear is needed because a moved-from map has no guaranteed content.
    const std::map<std::int64_t, Ptr<QELActor>> actors = std::move(Registry().m_Actors);
    Registry().m_Actors.clear();
    for (const auto& [id, actor] : actors) {
        // Without a pool, models are not kept for reuse here, whatever cache they came from.
        actor->Unload(nullptr);
    }
}

Ptr<QELActor> ActorMgr::GetActor(std::int64_t id)
{
    const auto found = Registry().m_Actors.find(id);
    return found == Registry().m_Actors.end() ? nullptr : found->second;
}

bool ActorMgr::TryGetActor(std::int64_t id, Ptr<QELActor>& actor)
{
    actor = GetActor(id);
    return actor != nullptr;
}

int ActorMgr::Count()
{
    return static_cast<int>(Registry().m_Actors.size());
}

void RegisterActorComponents()
{
    AnimationEventReceiver::RegisterType();
    ActorUvAnim::RegisterType();
    ActorSpriteAnim::RegisterType();
    ActorMotion::RegisterType();
    Animators::RegisterType();
}

} // namespace Q7::ScriptCore
