#pragma once

#include "actors/effects/Effect.h"
#include "core/module/ModuleEvents.h"
#include "core/module/SingletonModule.h"
#include "core/pool/CachePool.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Q7::ScriptCore {

/// The effects in use, by id, and those of them with a release time.
class CurEffectList
{
public:
    int NowEffectNum() const { return static_cast<int>(m_AllUsingObjList.size()); }
    Ptr<Effect> GetEffectById(std::int32_t gid) const;
    int GetNowEffectNumByCacheType(EffectCacheType type) const;
    const std::vector<Ptr<Effect>>& GetRecyleCheckList() const { return m_AutoRecyleCheckObjList; }
    const std::map<std::int32_t, Ptr<Effect>>& GetAllUsingObjList() const { return m_AllUsingObjList; }
    void AddEffect(const Ptr<Effect>& effect);
    void RemoveEffectById(std::int32_t gid);
    void RemoveEffect(const Ptr<Effect>& effect);
    void ResetEffectTime(std::int32_t gId, float fTime);
    std::string ToString() const;

private:
    std::map<std::int32_t, Ptr<Effect>> m_AllUsingObjList;
    std::vector<Ptr<Effect>> m_AutoRecyleCheckObjList;
};

/// Idle effects by asset path, under a node that survives scene loads.
class EffectCachePool
{
public:
    using Pool = QEL::CachePool<Ptr<Effect>>;

    EffectCachePool(const std::string& name, Ptr<Pool> pool);
    ~EffectCachePool();

    Ptr<Effect> Load(const std::string& path, std::int32_t gid, bool emptyEffect,
                     const Effect::LoadedCallback& onLoaded, bool sync);
    void Release(const Ptr<Effect>& effect);
    const Ptr<Pool>& CachePool() const { return _cachePool; }

private:
    Ptr<Pool> _cachePool;
    Ref<Node> _cacheNodeGo;
};

/// Shows effect assets on request and takes them away again, reusing their nodes through a pool by path. Ids count
/// from 1 and are never reused. A handle is valid for its caller until the caller removes it or its alive time ends.
/// Main thread only.
class EffectManager final : public QEL::SingletonModule<EffectManager>, public QEL::IActivable
{
public:
    static constexpr float m_RecylePeriodTime = 0.5f;
    static constexpr int kDefaultElementMaxCount = 20;
    static constexpr int kDefaultTypeMaxCount = 30;

    void Init() override { InitManager(true); }
    void InitManager(bool isGame);
    void DeInit() override;
    bool IsActive() const override { return true; }
    void SetActive(bool) override {}
    bool Initialized() const { return m_Initialized; }

    Ptr<Effect> CreateEffect(std::int32_t effectDisplayKey, float aliveTimeSecond, Effect::LoadedCallback onLoaded,
                             EffectCacheType cacheType, bool syncLoad);
    Ptr<Effect> CreateEffect(const std::string& assetPath, float aliveTimeSecond, Effect::LoadedCallback onLoaded,
                             EffectCacheType cacheType, bool syncLoad);
    bool GetIsMaxEffect(EffectCacheType type) const;
    /// Only a handle that is in use.
    void RemoveEffect(const Ptr<Effect>& effect, bool isDestroy = false);
    void RemoveEffect(std::int32_t gId, bool isDestroy = false);
    void ReleaseEffect(const Ptr<Effect>& effect);
    void ReleaseAllEffect();
    void ResetEffectTime(std::int32_t gId, float fTime);
    Ptr<Effect> GetEffect(std::int32_t gid) const;
    void Update(float dt);
    void CheckAutoRecyle();

    const CurEffectList& MyCurEffectList() const { return m_CurEffectList; }
    EffectCachePool& EffectPool();
    std::int32_t NewGId() { return m_EffectGIdIndex++; }
    const Ref<Node>& EffectRoot() const { return m_EffectRoot; }
    void SetEffectNumberLimit(EffectCacheType type, int limit) { effectNumberLimit[type] = limit; }
    /// How many paths the pool keeps idle effects of, and how many of each path; set before the first effect is made.
    void SetPoolLimits(int typeMaxCount, int elementMaxCount);

    Ptr<Effect> CreateEffectInPool(const std::string& path);
    void DestroyEffectInPool(const Ptr<Effect>& effect);

private:
    std::map<EffectCacheType, int> effectNumberLimit;
    bool m_Initialized = false;
    bool m_bIsEdit = false;
    Ref<Node> m_EffectRoot;
    std::int32_t m_EffectGIdIndex = 1;
    int m_PoolTypeMaxCount = kDefaultTypeMaxCount;
    int m_PoolElementMaxCount = kDefaultElementMaxCount;
    float m_TimeDelta = 0;
    CurEffectList m_CurEffectList;
    std::unique_ptr<EffectCachePool> m_EffectPool;
};

} // namespace Q7::ScriptCore
