#pragma once

#include "actors/actor/QELActor.h"
#include "base/text/EnumNames.h"

#include <cstdint>
#include <map>
#include <string>

namespace QEL {
class AssetCachePool;
}

namespace Q7::ScriptCore {

/// Where a model comes from and where it goes: a new instance and destruction, or one of the two caches.
enum class ActorCacheType
{
    NoCache = 0,
    Cache = 1,
    ActiveCache = 2,
};
ENUM_NAMES(ActorCacheType, NoCache, Cache, ActiveCache)

/// The limits of the two model caches: asset paths per cache, instances per path.
struct ActorCacheConfig
{
    std::int32_t ActorTypeMaxCount = 20;
    std::int32_t ActorElementMaxCount = 50;
    std::int32_t ActiveActorTypeMaxCount = 20;
    std::int32_t ActiveActorElementMaxCount = 50;
};

/// The two caches of released models, made on first use and kept for the run of the engine.
class ActorCachePool
{
public:
    static constexpr int ObjectAutoReleaseTimeMs = 120000;

    /// None for `NoCache`.
    static Ptr<QEL::AssetCachePool> GetCachePool(ActorCacheType type);
    static const Ptr<QEL::AssetCachePool>& GetNormalCache();
    static const Ptr<QEL::AssetCachePool>& GetActiveCache();
};

/// Every actor by its id, for the act layer, which names actors by id. Main thread only.
class ActorMgr
{
public:
    static void Init(const ActorCacheConfig& cacheConfig);
    static void DeInit();
    static const ActorCacheConfig& CacheConfig();

    /// The next free id.
    static std::int64_t NextID();

    /// A synchronous load runs the handler before the actor is in the table.
    static Ptr<QELActor> CreateActor(const std::string& assetPath, bool async, ActorCacheType cacheType,
                                     QELActor::LoadHandler loadedHandler = nullptr, const std::string& name = {});
    static Ptr<QELActor> CreateActor(const Ref<Node>& sceneObject);
    /// None, after a logged error, when the id is taken.
    static Ptr<QELActor> CreateActor(std::int64_t id, const std::string& assetPath, bool async,
                                     ActorCacheType cacheType, QELActor::LoadHandler loadedHandler = nullptr);

    static void DestroyActor(std::int64_t id, ActorCacheType cacheType);
    static void DestroyActor(const Ptr<QELActor>& actor, ActorCacheType cacheType);
    static void DestroyActors();

    static Ptr<QELActor> GetActor(std::int64_t id);
    static bool TryGetActor(std::int64_t id, Ptr<QELActor>& actor);
    static int Count();
};

} // namespace Q7::ScriptCore

namespace Q7::ScriptCore {

/// Makes the actor's components known to content.
void RegisterActorComponents();

} // namespace Q7::ScriptCore
