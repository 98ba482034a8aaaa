#include "actors/acts/ActMgr.h"

#include "actors/acts/Act.h"
#include "actors/acts/ActPool.h"
#include "actors/acts/ActSet.h"
#include "base/containers/OrderedMap.h"
#include "base/time/Stopwatch.h"
#include "core/app/GameConfig.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "core/log/D.h"
#include "core/pool/ObjectPool.h"
#include "core/resource/ResourceMgr.h"
#include "engine/loop/FrameLoop.h"
#include "engine/loop/Time.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace Q7::ScriptCore {
namespace {

constexpr int kMaxPendingPerName = 20;
const char* const kUpdateName = "ActManager";

/// The running sets, walked in the order in which they joined, which is the order of their cookies: a set joins from
/// the pending queue, where the sets wait in the order in which they were started. A set taken out leaves a hole that
/// the walk passes over, so that nothing moves while the sets are walked, and the holes are closed at once, in order,
/// once there are many. A frame in which no set joins or leaves allocates nothing and moves nothing; a look-up halves
/// the cookies.
class RunningSets
{
public:
    std::size_t size() const { return m_Sets.size() - m_Holes; }
    /// The slots, holes among them, for a walk by position; the count may shrink during the walk, never grow.
    std::size_t Slots() const { return m_Sets.size(); }
    const Ptr<ActSet>& SlotAt(std::size_t slot) const { return m_Sets[slot]; }

    void Add(const Ptr<ActSet>& actSet)
    {
        const std::int64_t cookie = actSet->Cookie;
        if (m_Cookies.empty() || cookie > m_Cookies.back()) {
            m_Cookies.push_back(cookie);
            m_Sets.push_back(actSet);
            return;
        }
        const auto at = std::ranges::lower_bound(m_Cookies, cookie);
        const auto slot = at - m_Cookies.begin();
        if (at != m_Cookies.end() && *at == cookie) {
            if (!m_Sets[static_cast<std::size_t>(slot)]) {
                --m_Holes;
            }
            m_Sets[static_cast<std::size_t>(slot)] = actSet;
            return;
        }
        m_Cookies.insert(at, cookie);
        m_Sets.insert(m_Sets.begin() + slot, actSet);
    }

    const Ptr<ActSet>* Find(std::int64_t cookie) const
    {
        const std::size_t slot = SlotOf(cookie);
        return slot < m_Sets.size() && m_Sets[slot] ? &m_Sets[slot] : nullptr;
    }

    /// Takes the set out, leaving its hole; null when it is not running.
    Ptr<ActSet> Take(std::int64_t cookie)
    {
        const std::size_t slot = SlotOf(cookie);
        if (slot >= m_Sets.size() || !m_Sets[slot]) {
            return nullptr;
        }
        ++m_Holes;
        return std::move(m_Sets[slot]);
    }

    /// Closes the holes, keeping the order, once they are an eighth of the slots; never during a walk.
    void CloseHoles()
    {
        if (m_Holes == 0 || m_Holes * 8 < m_Sets.size()) {
            return;
        }
        std::size_t kept = 0;
        for (std::size_t slot = 0; slot < m_Sets.size(); ++slot) {
            if (m_Sets[slot]) {
                m_Cookies[kept] = m_Cookies[slot];
                m_Sets[kept] = std::move(m_Sets[slot]);
                ++kept;
            }
        }
        m_Cookies.resize(kept);
        m_Sets.resize(kept);
        m_Holes = 0;
    }

    /// The running sets in their order, and none left.
    std::vector<Ptr<ActSet>> TakeAll()
    {
        std::vector<Ptr<ActSet>> sets;
        sets.reserve(size());
        for (Ptr<ActSet>& actSet : m_Sets) {
            if (actSet) {
                sets.push_back(std::move(actSet));
            }
        }
        m_Sets.clear();
        m_Cookies.clear();
        m_Holes = 0;
        return sets;
    }

private:
    std::size_t SlotOf(std::int64_t cookie) const
    {
        const auto at = std::ranges::lower_bound(m_Cookies, cookie);
        return at != m_Cookies.end() && *at == cookie ? static_cast<std::size_t>(at - m_Cookies.begin())
                                                      : m_Sets.size();
    }

    std::vector<std::int64_t> m_Cookies;
    std::vector<Ptr<ActSet>> m_Sets;
    std::size_t m_Holes = 0;
};

struct ActMgrState
{
    std::map<std::string, Ptr<ActSetData>, std::less<>> m_ActSetDatas;
    base::OrderedMap<std::int64_t, Ptr<ActSet>> m_PendingActSetQueue;
    std::map<std::string, std::int32_t, std::less<>> m_PendingActSetCounts;
    std::vector<std::int64_t> m_PendingActSetCancel;
    RunningSets m_DriveMapMain;
    std::vector<Ptr<ActSet>> m_DriveListIndependent;
    Ptr<ActAssetFilter> m_ActAssetFilter;
    std::vector<Ptr<ActSet>> m_SwitchList;
    std::vector<std::int64_t> m_Cancelling;
    QEL::Utility::ObjectPool<ActSet> m_ActSetPool;
    ActPool m_ActPool;
    base::Stopwatch m_ActWatcher;
};

std::unique_ptr<ActMgrState> g_State;
std::int64_t g_IdCounter = 1;

std::string AssetNameOf(const std::string& path)
{
    const std::size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    return name;
}

void ReleaseSet(const Ptr<ActSet>& actSet)
{
    g_State->m_ActSetPool.Release(actSet);
}

} // namespace

void ActMgr::Init()
{
    [[maybe_unused]] static const bool hooked = [] {
        // The sets and their acts are the run's, as are the scene objects that they play on: a next run of the engine
        // in the process loads its own.
        engine::FrameLoop::On(engine::FramePhase::Shutdown).Add(&ActMgr::DeInit);
        return true;
    }();
    if (g_State) {
        return;
    }
    g_State = std::make_unique<ActMgrState>();
    g_State->m_ActPool = ActPool({}, &ActMgr::OnActRelease);
    g_State->m_ActAssetFilter =
        QEL::ResourceMgr::LoadResource<ActAssetFilter>(QEL::GameConfig::ResRoot + std::string(AssetFilterPath));
    if (g_State->m_ActAssetFilter) {
        LoadActAssets(*g_State->m_ActAssetFilter);
    }
    InitializeActSetData();
    QEL::FrameUpdateRegistry::I().RegisterUpdate(std::string(kUpdateName), &ActMgr::Update);
}

void ActMgr::DeInit()
{
    if (!g_State) {
        return;
    }
    QEL::FrameUpdateRegistry::I().UnregisterUpdate(std::string(kUpdateName));
    DestroyAllActSet();
    // The sets own their acts' scene objects, which the frame after this one may still free.
    g_State.reset();
}

bool ActMgr::IsInitialized()
{
    return g_State != nullptr;
}

void ActMgr::LoadActAssets(const ActAssetFilter& filter)
{
    for (const ActAsset& entry : filter.assets) {
        if (entry.excluded) {
            continue;
        }
        const Ptr<ActSetData> data = QEL::ResourceMgr::LoadResource<ActSetData>(entry.path);
        if (!data) {
            QEL::D::I().Warning("Failed to load '{0}', it was ignored", entry.path);
            continue;
        }
        if (data->Name.empty()) {
            data->Name = AssetNameOf(entry.path);
        }
        g_State->m_ActSetDatas.insert_or_assign(data->Name, data);
    }
}

void ActMgr::InitializeActSetData()
{
    for (auto& [name, data] : g_State->m_ActSetDatas) {
        data->Initialize();
    }
}

std::int64_t ActMgr::NextId()
{
    return g_IdCounter++;
}

Ptr<ActSet> ActMgr::CreateActSet(const std::string& name)
{
    const auto found = g_State->m_ActSetDatas.find(name);
    if (found == g_State->m_ActSetDatas.end()) {
        QEL::D::I().Warning("[ActMgr] Failed to create ActSet: ActSetData {0} not found.", name);
        return nullptr;
    }
    Ptr<ActSet> actSet = g_State->m_ActSetPool.Get();
    actSet->Init(NextId(), found->second);
    return actSet;
}

std::int64_t ActMgr::StartActSet(const std::string& name, Ptr<ActSet>& actSet)
{
    actSet = nullptr;
    if (!g_State) {
        return Invalid;
    }
    const auto pending = g_State->m_PendingActSetCounts.find(name);
    if (pending != g_State->m_PendingActSetCounts.end() && pending->second > kMaxPendingPerName) {
        return Invalid;
    }
    Ptr<ActSet> created = CreateActSet(name);
    if (!created) {
        QEL::D::I().Warning("[ActMgr] Failed to create ActSet: {0}", name);
        return Invalid;
    }
    AddActSetToPendingQueue(created);
    created->Start();
    actSet = created;
    return created->Cookie;
}

std::int64_t ActMgr::StartActSet(const std::string& name)
{
    Ptr<ActSet> ignored;
    return StartActSet(name, ignored);
}

void ActMgr::AddActSetToPendingQueue(const Ptr<ActSet>& actSet)
{
    g_State->m_PendingActSetQueue.insert_or_assign(actSet->Cookie, actSet);
    ++g_State->m_PendingActSetCounts[actSet->ActSetDataName];
}

void ActMgr::CancelActSet(std::int64_t id)
{
    if (g_State) {
        g_State->m_PendingActSetCancel.push_back(id);
    }
}

void ActMgr::CancelActSetImmediate(std::int64_t id)
{
    if (g_State) {
        CancelActSetImp(id);
    }
}

void ActMgr::CancelActSetImp(std::int64_t id)
{
    if (const Ptr<ActSet> pending = g_State->m_PendingActSetQueue.Take(id)) {
        const auto count = g_State->m_PendingActSetCounts.find(pending->ActSetDataName);
        if (count != g_State->m_PendingActSetCounts.end()) {
            --count->second;
        }
        // It never ran: no act exists and no listener hears of it.
        pending->Init(0, nullptr);
        ReleaseSet(pending);
        return;
    }
    if (const Ptr<ActSet> running = g_State->m_DriveMapMain.Take(id)) {
        running->Cancel();
        g_State->m_DriveListIndependent.push_back(running);
    }
}

bool ActMgr::TryGetActSetFromIndependentList(std::int64_t id, Ptr<ActSet>& actSet)
{
    for (const Ptr<ActSet>& candidate : g_State->m_DriveListIndependent) {
        if (candidate->Cookie == id) {
            actSet = candidate;
            return true;
        }
    }
    return false;
}

bool ActMgr::GetActSet(std::int64_t id, Ptr<ActSet>& actSet)
{
    actSet = nullptr;
    if (!g_State) {
        return false;
    }
    if (const Ptr<ActSet>* running = g_State->m_DriveMapMain.Find(id)) {
        actSet = *running;
        return true;
    }
    return TryGetActSetFromIndependentList(id, actSet);
}

bool ActMgr::IsActSetPlaying(std::int64_t id, std::string_view name)
{
    Ptr<ActSet> actSet;
    if (!GetActSet(id, actSet)) {
        return false;
    }
    return name.empty() || actSet->ActSetDataName == name;
}

Ptr<Act> ActMgr::GetPooledAct(const ActKind& kind)
{
    return g_State ? g_State->m_ActPool.Get(kind) : kind.Create();
}

Ptr<Act> ActMgr::CreateAct(ActSet& actionSet, const Ptr<ActData>& actData)
{
    if (!g_State || !actData) {
        return nullptr;
    }
    const ActKind* kind = actData->ActType();
    if (!kind) {
        QEL::D::I().Warning("[ActMgr] act data of set {0} names no act kind", actionSet.ActSetDataName);
        return nullptr;
    }
    Ptr<Act> act = g_State->m_ActPool.Get(*kind);
    act->Init(actionSet, actData);
    return act;
}

void ActMgr::DestroyAct(const Ptr<Act>& act)
{
    if (g_State) {
        g_State->m_ActPool.Release(act);
    }
}

void ActMgr::OnActRelease(Act& act)
{
    act.InnerTarget = {};
    act.BindActSet = nullptr;
}

void ActMgr::DestroyAllActSet()
{
    if (!g_State) {
        return;
    }
    const std::vector<Ptr<ActSet>> main = g_State->m_DriveMapMain.TakeAll();
    for (const Ptr<ActSet>& actSet : main) {
        actSet->End();
        ReleaseSet(actSet);
    }
    const std::vector<Ptr<ActSet>> independent = std::move(g_State->m_DriveListIndependent);
    g_State->m_DriveListIndependent.clear();
    for (const Ptr<ActSet>& actSet : independent) {
        actSet->End();
        ReleaseSet(actSet);
    }
}

void ActMgr::Update(float)
{
    if (!g_State) {
        return;
    }
    const float delta = engine::Time::DeltaTime();
    const TimeDeltaInfo time(delta, 1, delta);
    g_State->m_ActWatcher.Restart();
    UpdateIndependent(time);
    UpdateMain(time);
    g_State->m_ActWatcher.Stop();
}

void ActMgr::UpdateIndependent(const TimeDeltaInfo& time)
{
    std::vector<Ptr<ActSet>>& list = g_State->m_DriveListIndependent;
    for (auto i = static_cast<std::ptrdiff_t>(list.size()) - 1; i >= 0 && g_State; --i) {
        if (i >= static_cast<std::ptrdiff_t>(list.size())) {
            continue;
        }
        const Ptr<ActSet> actSet = list[i];
        if (actSet->ShouldEnded()) {
            list.erase(list.begin() + i);
            actSet->End();
            if (g_State) {
                ReleaseSet(actSet);
            }
        } else {
            actSet->Update(time);
        }
    }
}

void ActMgr::UpdateMain(const TimeDeltaInfo& time)
{
    // Cancellations asked for from now on, by the sets' own acts and listeners too, wait for the next update.
    std::swap(g_State->m_Cancelling, g_State->m_PendingActSetCancel);
    for (const std::int64_t id : g_State->m_Cancelling) {
        CancelActSetImp(id);
    }
    g_State->m_Cancelling.clear();
    g_State->m_SwitchList.clear();

    // Walked by position: a set cancelled during the walk leaves its hole and is not updated, and the sets that an
    // update before them ended all at once leave the walk short. Nothing joins the running sets during the walk.
    for (std::size_t slot = 0; g_State && slot < g_State->m_DriveMapMain.Slots(); ++slot) {
        if (!g_State->m_DriveMapMain.SlotAt(slot)) {
            continue;
        }
        // Held for its update, which may take it out of the running sets.
        const Ptr<ActSet> actSet = g_State->m_DriveMapMain.SlotAt(slot);
        if (actSet->ShouldEnded()) {
            actSet->End();
            g_State->m_SwitchList.push_back(actSet);
        } else {
            actSet->Update(time);
        }
        if (g_State && g_State->m_ActWatcher.ElapsedMilliseconds() >= ActProcessTimeThreshold) {
            break;
        }
    }
    if (!g_State) {
        return;
    }
    for (const Ptr<ActSet>& actSet : g_State->m_SwitchList) {
        if (g_State->m_DriveMapMain.Take(actSet->Cookie)) {
            g_State->m_DriveListIndependent.push_back(actSet);
        }
    }
    g_State->m_SwitchList.clear();
    g_State->m_DriveMapMain.CloseHoles();
    for (const auto& [cookie, actSet] : g_State->m_PendingActSetQueue) {
        g_State->m_DriveMapMain.Add(actSet);
    }
    g_State->m_PendingActSetQueue.clear();
    g_State->m_PendingActSetCounts.clear();
}

ActMgr::PoolCounts ActMgr::CountPools()
{
    if (!g_State) {
        return {};
    }
    return {g_State->m_ActSetPool.CountAll(), g_State->m_ActSetPool.CountInactive(), g_State->m_ActPool.CountAll(),
            g_State->m_ActPool.CountInactive()};
}

int ActMgr::CountLiveSets()
{
    if (!g_State) {
        return 0;
    }
    return static_cast<int>(g_State->m_PendingActSetQueue.size() + g_State->m_DriveMapMain.size() +
                            g_State->m_DriveListIndependent.size());
}

} // namespace Q7::ScriptCore
