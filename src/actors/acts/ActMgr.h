#pragma once

#include "actors/acts/ActCommonInfo.h"
#include "actors/acts/ActData.h"
#include "actors/acts/ActSetData.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Q7::ScriptCore {

class Act;
class ActSet;

/// Plays act sets: loads every set at start-up, starts one by its data name and answers its cookie, drives the
/// running sets once per frame under a time budget, and pools sets and acts. Valid between `Init` and `DeInit`;
/// outside them a start answers `Invalid` and the rest does nothing. Main thread only.
///
/// A set started now gets its first update in the next frame, so its starter writes the common info, variables and
/// listeners into it right away. Starting, deferring a cancellation and appending acts are safe inside an update;
/// an immediate cancellation is not.
class ActMgr
{
public:
    static constexpr std::int64_t Invalid = -1;
    /// Milliseconds that one update may spend on the running sets.
    static constexpr std::int64_t ActProcessTimeThreshold = 60;
    static constexpr std::string_view AssetFilterPath = "Act/ActAssetFilter.asset";

    static void Init();
    static void DeInit();
    static bool IsInitialized();

    /// The set's cookie, or `Invalid` and none when the name has no data, or when 21 sets of it wait already.
    static std::int64_t StartActSet(const std::string& name, Ptr<ActSet>& actSet);
    static std::int64_t StartActSet(const std::string& name);
    /// At the start of the next update.
    static void CancelActSet(std::int64_t id);
    static void CancelActSetImmediate(std::int64_t id);
    /// Running or winding down (a pending set does not count), and of that data name unless it is empty.
    static bool IsActSetPlaying(std::int64_t id, std::string_view name);
    static bool GetActSet(std::int64_t id, Ptr<ActSet>& actSet);

    /// An act of the datum's kind from the pool, initialised; none for a datum that names no kind.
    static Ptr<Act> CreateAct(ActSet& actionSet, const Ptr<ActData>& actData);
    /// An act of that kind from the pool, not initialised.
    static Ptr<Act> GetPooledAct(const ActKind& kind);
    static void DestroyAct(const Ptr<Act>& act);
    static void DestroyAllActSet();

    static void Update(float dt);

    /// What the pools hold, for checks that nothing leaks: made and waiting, of sets and of acts.
    struct PoolCounts
    {
        int SetsMade = 0;
        int SetsWaiting = 0;
        int ActsMade = 0;
        int ActsWaiting = 0;
    };
    static PoolCounts CountPools();
    /// Sets started and not yet in the pool again.
    static int CountLiveSets();

private:
    static void LoadActAssets(const ActAssetFilter& filter);
    static void InitializeActSetData();
    static Ptr<ActSet> CreateActSet(const std::string& name);
    static void AddActSetToPendingQueue(const Ptr<ActSet>& actSet);
    static void CancelActSetImp(std::int64_t id);
    static bool TryGetActSetFromIndependentList(std::int64_t id, Ptr<ActSet>& actSet);
    static std::int64_t NextId();
    static void UpdateMain(const TimeDeltaInfo& time);
    static void UpdateIndependent(const TimeDeltaInfo& time);
    static void OnActRelease(Act& act);
};

} // namespace Q7::ScriptCore
