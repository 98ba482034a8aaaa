/*
 * Lends out effects by asset path and takes them back for reuse. CreateEffect draws a handle from
 * the pool, gives it an id, a cache type and a release time, and enters it in the list of effects
 * in use. Update looks through that list at intervals and passes those whose time has come to
 * ReleaseEffect, which also serves removal by callers: it runs the close callback, resets the
 * handle and returns it to the pool. InitManager must run before CreateEffect, while the pool
 * itself is built on first use.
 */
#include "actors/effects/EffectManager.h"

#include "base/text/Format.h"
#include "base/text/Strings.h"
#include "core/collections/CollectionHelpers.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/log/D.h"
#include "core/resource/DisplayKeyExtension.h"
#include "engine/scene/Destroy.h"
#include "engine/scene/SceneManager.h"
#include "net/time/GameTime.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Q7::ScriptCore {
namespace {

// The update is registered and unregistered under this name, so both calls must use the same one.
const char* const kUpdateName = "EffectManager";

// The clock that release times are compared with, in milliseconds; alive times given in seconds
// are multiplied by 1000 to match.
std::int64_t Now()
{
    return QEL::GameTime::I().Time();
}

// Logs whatever a caller's callback throws, so that creating or releasing an effect still runs to
// its end.
template <class Function>
void Guarded(const char* what, Function&& function)
{
    try {
        function();
    } catch (...) {
        QEL::D::Exception(what);
    }
}

} // namespace

// ---- CurEffectList

Ptr<Effect> CurEffectList::GetEffectById(std::int32_t gid) const
{
    const auto found = m_AllUsingObjList.find(gid);
    return found == m_AllUsingObjList.end() ? nullptr : found->second;
}

// Walks all effects in use, so the cost grows with their number. Effects past their release time
// count until they are actually released.
int CurEffectList::GetNowEffectNumByCacheType(EffectCacheType type) const
{
    return static_cast<int>(std::count_if(m_AllUsingObjList.begin(), m_AllUsingObjList.end(),
                                          [type](const auto& entry) { return entry.second->cacheType == type; }));
}

// ReleaseTime must be set before this call: only a value of at least 1 puts the effect on the list
// that the periodic check reads.
void CurEffectList::AddEffect(const Ptr<Effect>& effect)
{
    m_AllUsingObjList[effect->GId] = effect;
    if (effect->ReleaseTime >= 1) {
        m_AutoRecyleCheckObjList.push_back(effect);
    }
}

void CurEffectList::RemoveEffectById(std::int32_t gid)
{
    RemoveEffect(GetEffectById(gid));
}

void CurEffectList::RemoveEffect(const Ptr<Effect>& effect)
{
    if (!effect) {
        return;
    }
    const auto found = m_AllUsingObjList.find(effect->GId);
    // The entry goes only if it holds this very handle; another effect entered under the same id
    // stays.
    if (found != m_AllUsingObjList.end() && found->second == effect) {
        m_AllUsingObjList.erase(found);
    }
    std::erase(m_AutoRecyleCheckObjList, effect);
}

// Starts the alive time afresh from now: 0.25 gives now plus 250 milliseconds. Zero or less means
// due at the next check, whereas in CreateEffect it means no release time at all. Unknown ids are
// ignored.
void CurEffectList::ResetEffectTime(std::int32_t gId, float fTime)
{
    const Ptr<Effect> effect = GetEffectById(gId);
    if (!effect) {
        return;
    }
    // Taken off first, so that the effect stands on the check list once, whether or not it had a
    // release time before.
    std::erase(m_AutoRecyleCheckObjList, effect);
    effect->ReleaseTime = fTime > std::numeric_limits<float>::denorm_min()
                              ? Now() + static_cast<std::int64_t>(std::floor(fTime * 1000))
                              : Now();
    m_AutoRecyleCheckObjList.push_back(effect);
}

std::string CurEffectList::ToString() const
{
    // Counts handles whose IsLoaded is down, such as those handed out without an asset because
    // their type was at its limit.
    const auto empty = std::count_if(m_AllUsingObjList.begin(), m_AllUsingObjList.end(),
                                     [](const auto& entry) { return !entry.second->IsLoaded; });
    std::string text = base::Format("Using:{0}\n", m_AllUsingObjList.size()) + base::Format("Empty:{0}\n", empty) +
                       base::Format("Recycle:{0}", m_AutoRecyleCheckObjList.size());
    for (const EffectCacheType type : {EffectCacheType::Normal, EffectCacheType::Finite, EffectCacheType::Battle}) {
        std::vector<Ptr<Effect>> effects;
        for (const auto& [gid, effect] : m_AllUsingObjList) {
            if (effect->cacheType == type) {
                effects.push_back(effect);
            }
        }
        text += "\n\n" + std::string(base::EnumName(type)) + ":" + "\n" +
                QEL::Common::GroupJoin(effects, [](const Ptr<Effect>& effect) { return effect->Path; }, "\n");
    }
    return text;
}

// ---- EffectCachePool

EffectCachePool::EffectCachePool(const std::string& name, Ptr<Pool> pool)
    : _cachePool(std::move(pool)), _cacheNodeGo(Node::Create(name.empty() ? "[EffectCachePool]" : name))
{
    // Idle effects hang below this node, so it has to outlive a change of scene for them to be
    // reusable afterwards.
    engine::SceneManager::KeepAcrossLoads(_cacheNodeGo);
}

EffectCachePool::~EffectCachePool() = default;

// Gives a handle for the path, reused or new. With emptyEffect no load starts and any asset
// already in the handle is hidden, yet the callback still runs, so the caller is answered either
// way.
Ptr<Effect> EffectCachePool::Load(const std::string& path, std::int32_t gid, bool emptyEffect,
                                  const Effect::LoadedCallback& onLoaded, bool sync)
{
    Ptr<Effect> effect = _cachePool->Get(path, path);
    // The id is set before any callback can run, so the callback can read it from the handle.
    effect->GId = gid;
    // Set on every use, because a reused handle may still carry the hidden state of an earlier
    // empty use.
    effect->SetInnerFxObjActive(!emptyEffect);
    if (effect->IsLoaded || emptyEffect) {
        Guarded("effect loaded callback", [&] { onLoaded(effect); });
        return effect;
    }
    if (sync) {
        effect->LoadInnerFxSync(onLoaded);
    } else {
        effect->LoadInnerFx(onLoaded);
    }
    return effect;
}

// A handle whose node is gone is not pooled, as it would have nothing to show for its next user.
void EffectCachePool::Release(const Ptr<Effect>& effect)
{
    if (!effect->Obj) {
        return;
    }
    // If the node cannot be hidden or moved, it is destroyed and the handle stays out of the pool,
    // so no half-returned effect is handed out again.
    try {
        effect->Obj->SetActive(false);
        effect->Obj->SetParent(_cacheNodeGo, false);
    } catch (...) {
        QEL::D::Exception("returning an effect to its pool");
        engine::Destroy(effect->Obj);
        effect->Obj = nullptr;
        return;
    }
    _cachePool->Release(effect->Path, effect);
}

// ---- EffectManager

void EffectManager::InitManager(bool isGame)
{
    if (m_Initialized) {
        return;
    }
    m_CurEffectList = {};
    // Limits set before the start are lost here. Without an entry a type is unlimited, and so is
    // one with a negative limit such as the -1 below.
    effectNumberLimit.clear();
    if (isGame) {
        effectNumberLimit[EffectCacheType::Normal] = -1;
    }
    m_EffectRoot = Node::Create("[EffectRoot]");
    engine::SceneManager::KeepAcrossLoads(m_EffectRoot);
    m_bIsEdit = !isGame;
    // Outside the game no update is registered, so timed effects are released only when something
    // else calls Update or CheckAutoRecyle.
    if (isGame) {
        QEL::FrameUpdateRegistry::I().RegisterUpdate(std::string(kUpdateName),
                                                     [](float dt) { EffectManager::I().Update(dt); });
    }
    m_Initialized = true;
}

// The order matters: the update stops first, then the effects in use go back while the pool still
// exists, and only then are the pool and the root dropped. The id counter is not reset, so ids
// stay unique across a restart.
void EffectManager::DeInit()
{
    if (!m_Initialized) {
        return;
    }
    if (!m_bIsEdit) {
        QEL::FrameUpdateRegistry::I().UnregisterUpdate(std::string(kUpdateName));
    }
    ReleaseAllEffect();
    // The idle effects stand under the root: they go with it, and the next start makes new ones.
    m_EffectPool.reset();
    engine::Destroy(m_EffectRoot);
    m_EffectRoot = nullptr;
    m_Initialized = false;
}

void EffectManager::SetPoolLimits(int typeMaxCount, int elementMaxCount)
{
    m_PoolTypeMaxCount = typeMaxCount;
    m_PoolElementMaxCount = elementMaxCount;
}

// Builds the pool on first use and fixes its limits then; later calls to SetPoolLimits count only
// for a pool built after DeInit. In edit mode both limits are 100, whatever was set.
EffectCachePool& EffectManager::EffectPool()
{
    if (!m_EffectPool) {
        const int elementMax = m_bIsEdit ? 100 : m_PoolElementMaxCount;
        const int typeMax = m_bIsEdit ? 100 : m_PoolTypeMaxCount;
        auto pool = New<EffectCachePool::Pool>(
            typeMax, elementMax, [this](const std::string& path) { return CreateEffectInPool(path); },
            [this](const Ptr<Effect>& effect) { DestroyEffectInPool(effect); });
        m_EffectPool = std::make_unique<EffectCachePool>("[EffectCachePool]", std::move(pool));
    }
    return *m_EffectPool;
}

Ptr<Effect> EffectManager::CreateEffectInPool(const std::string& path)
{
    return New<Effect>(path);
}

// The pool's way of getting rid of an effect. After ReleaseEffect the close callback is already
// cleared, so it is not announced a second time; clearing Obj tells a load still on its way to
// destroy its instance.
void EffectManager::DestroyEffectInPool(const Ptr<Effect>& effect)
{
    const Effect::LoadedCallback closing = std::exchange(effect->OnCloseCallback, nullptr);
    Guarded("effect close callback", [&] { closing(effect); });
    m_CurEffectList.RemoveEffect(effect);
    if (effect->Obj) {
        effect->Obj->SetActive(false);
        engine::Destroy(effect->Obj);
        effect->Obj = nullptr;
    }
}

Ptr<Effect> EffectManager::CreateEffect(std::int32_t effectDisplayKey, float aliveTimeSecond,
                                        Effect::LoadedCallback onLoaded, EffectCacheType cacheType, bool syncLoad)
{
    if (!m_Initialized) {
        QEL::D::Error("[EffectManager] not initialized, will return null!");
        return nullptr;
    }
    // Turns the key into an asset path and leaves the rest to the overload that takes a path.
    const std::string path = QEL::ToDisplayKeyAssetPath(effectDisplayKey, QEL::DisplayKeyType::Prefab);
    if (path.empty()) {
        QEL::D::Error("[EffectManager] Effect display key path is null {0}", effectDisplayKey);
        return nullptr;
    }
    return CreateEffect(path, aliveTimeSecond, std::move(onLoaded), cacheType, syncLoad);
}

Ptr<Effect> EffectManager::CreateEffect(const std::string& assetPath, float aliveTimeSecond,
                                        Effect::LoadedCallback onLoaded, EffectCacheType cacheType, bool syncLoad)
{
    if (assetPath.empty()) {
        QEL::D::Error("[EffectManager] CreateEffect, assetPath is null!");
        return nullptr;
    }
    if (!m_Initialized) {
        QEL::D::Error("[EffectManager] not initialized, will return null!");
        return nullptr;
    }
    // Asked before the new effect is listed, so it does not count itself: with a limit of 3 and 3
    // in use, the fourth is full. It still gets a handle, but without its asset. Edit mode knows
    // no limit.
    const bool full = !m_bIsEdit && GetIsMaxEffect(cacheType);
    const std::int32_t id = NewGId();
    Ptr<Effect> effect = EffectPool().Load(assetPath, id, full, onLoaded, syncLoad);
    // Reset left a pooled node inactive, so it is switched on again for its new user.
    if (effect->Obj) {
        effect->Obj->SetActive(true);
    }
    effect->cacheType = cacheType;
    // An empty effect is due at once and goes at the next check. Otherwise 1.25 seconds become
    // 1250 milliseconds from now, and zero or less keeps the effect until someone removes it.
    if (full) {
        effect->ReleaseTime = Now();
    } else if (aliveTimeSecond > 0) {
        effect->ReleaseTime = Now() + static_cast<std::int64_t>(std::floor(aliveTimeSecond * 1000));
    } else {
        effect->ReleaseTime = -1;
    }
    m_CurEffectList.AddEffect(effect);
    // A callback that ran inside Load may already have given the node a parent; that one is kept.
    if (effect->Obj && !effect->Obj->Parent()) {
        effect->Obj->SetParent(m_EffectRoot, true);
    }
    return effect;
}

bool EffectManager::GetIsMaxEffect(EffectCacheType type) const
{
    const auto limit = effectNumberLimit.find(type);
    if (limit == effectNumberLimit.end() || limit->second < 0) {
        return false;
    }
    // A limit of 0 is always reached, so each effect of that type comes out empty.
    return m_CurEffectList.GetNowEffectNumByCacheType(type) >= limit->second;
}

// The handle must be the one listed under its id, so removing an effect twice releases it once.
void EffectManager::RemoveEffect(const Ptr<Effect>& effect, bool)
{
    if (effect && m_CurEffectList.GetEffectById(effect->GId) == effect) {
        ReleaseEffect(effect);
    }
}

// Ids are not given out again, so an old id finds nothing, even when its handle already serves
// someone else.
void EffectManager::RemoveEffect(std::int32_t gId, bool)
{
    if (const Ptr<Effect> effect = m_CurEffectList.GetEffectById(gId)) {
        ReleaseEffect(effect);
    }
}

void EffectManager::ReleaseEffect(const Ptr<Effect>& effect)
{
    if (!effect) {
        return;
    }
    // Taken before Reset, which clears the member. The callback runs while the effect still has
    // its place and its asset.
    const Effect::LoadedCallback closing = std::exchange(effect->OnCloseCallback, nullptr);
    Guarded("effect close callback", [&] { closing(effect); });
    effect->Reset();
    // A load still on its way joins the handle when it arrives, but tells nobody: its caller has let go.
    effect->ForgetPendingLoad();
    m_CurEffectList.RemoveEffect(effect);
    // Comes last, because from here on the handle can be given to another caller.
    EffectPool().Release(effect);
}

void EffectManager::ReleaseAllEffect()
{
    // A copy, since ReleaseEffect erases from the list that would otherwise be walked.
    const auto inUse = m_CurEffectList.GetAllUsingObjList();
    for (const auto& [gid, effect] : inUse) {
        ReleaseEffect(effect);
    }
}

void EffectManager::ResetEffectTime(std::int32_t gId, float fTime)
{
    m_CurEffectList.ResetEffectTime(gId, fTime);
}

Ptr<Effect> EffectManager::GetEffect(std::int32_t gid) const
{
    return m_CurEffectList.GetEffectById(gid);
}

// Gathers frame time and checks once the period is reached: with a dt of 0.25 and a period of 0.5,
// every second call checks. The excess is dropped, so an effect may outlive its release time by a
// little more than one period.
void EffectManager::Update(float dt)
{
    m_TimeDelta += dt;
    if (m_TimeDelta < m_RecylePeriodTime) {
        return;
    }
    m_TimeDelta = 0;
    CheckAutoRecyle();
}

void EffectManager::CheckAutoRecyle()
{
    const std::int64_t now = Now();
    // Due effects are gathered first, because releasing one removes it from the check list being
    // walked.
    std::vector<Ptr<Effect>> due;
    for (const Ptr<Effect>& effect : m_CurEffectList.GetRecyleCheckList()) {
        if (effect->ReleaseTime >= 1 && effect->ReleaseTime <= now) {
            due.push_back(effect);
        }
    }
    for (const Ptr<Effect>& effect : due) {
        ReleaseEffect(effect);
    }
}

} // namespace Q7::ScriptCore
