#pragma once

#include "base/containers/OrderedMap.h"
#include "base/containers/OrderedSet.h"
#include "base/object/Object.h"
#include "engine/tasks/Task.h"
#include "game/Fwd.h"
#include "game/storm/StormTargets.h"

#include <cstdint>
#include <set>
#include <vector>

namespace Q7::ScriptGame::StormGame {

/// The repair system's record of one target.
struct RepairTargetWrap
{
    int64_t Target = 0;
    RepairState State = RepairState::Intact;
    float Hp = 0;
    /// Repair gained since the last hit-point update.
    float Repair = 0;
    int64_t RepairStartTime = 0;
    /// The summed length of all finished repairs of the target in this game.
    int64_t RepairDuration = 0;
    int64_t LastRepairTime = 0;
};

/// Keeps the hit points and repair state of every repairable storm building, turns the damage that they collect into
/// lost hit points each frame, assigns the game's workers to repairs and releases them, and shows each assigned worker
/// walking from the nearest building that lets workers out. Times are the game-play clock, so repairs stand still while
/// the game is paused. The play module owns one per game. Main thread only.
class RepairSystem final : public Object
{
public:
    void Init(std::vector<int64_t> workers);
    void AppendTarget(const ITarget& target);
    /// The shown workers stay.
    void DeInit();
    void Update(float dt);

    /// Appends up to `count` idle workers in worker order (all of them for a count below 1).
    void GetIdleWorkers(std::vector<int64_t>& result, int32_t& totalWorkers, int32_t count) const;
    /// The repair starts at once; walking is only shown, one worker after the other.
    void StartRepairMove(const IRepairTarget& target, std::vector<int64_t> workers);
    void RepairerArrive(int64_t worker);
    void CancelMoving(int64_t targetId, int64_t workerId);
    void CancelRepairing(int64_t targetId, int64_t workerId);
    void CancelAll(int64_t targetId);

    /// Only for a registered id.
    const RepairTargetWrap& GetRepairTarget(int64_t id) const { return m_Targets.at(id); }
    /// False, with `Intact`, for an id that is not registered.
    bool GetTargetState(int64_t id, RepairState& state) const;
    /// Those that are not broken; `total` is all of them.
    int32_t GetSurviveBuildingCount(int32_t& total) const;
    int32_t TargetCount() const { return static_cast<int32_t>(m_Targets.size()); }
    int32_t WorkerCount() const { return static_cast<int32_t>(m_Workers.size()); }
    bool IsWorking(int64_t worker) const { return m_WorkingWorkers.contains(worker); }

private:
    void DistributeWorker(int64_t id, bool isCancel);
    void UpdateRepairing();
    void RefreshHp(RepairTargetWrap& wrap);
    void RefreshState(RepairTargetWrap& wrap);
    RepairState GetRepairState(const RepairTargetWrap& wrap) const;
    void OnRepairStateChange(RepairTargetWrap& wrap, RepairState pre, RepairState cur);
    void FinishRepair(RepairTargetWrap& wrap);
    engine::Task<> RepairMove(int64_t target, std::vector<int64_t> workers);
    engine::Task<> RenderWorkerRepair(int64_t workerId, int64_t target);
    void RenderWorkerBack(int64_t workerId);
    static int64_t Now();

    std::vector<int64_t> m_Workers;
    std::set<int64_t> m_WorkingWorkers;
    OrderedMap<int64_t, RepairTargetWrap> m_Targets;
    OrderedMap<int64_t, int64_t> m_RepairMoving;
    OrderedMap<int64_t, std::vector<int64_t>> m_RepairingTargets;
    OrderedSet<int64_t> m_RenderWorkerSpawners;
    OrderedMap<int64_t, int64_t> m_RenderWorker2Spawner;
    OrderedMap<int64_t, int64_t> m_WorkerId2RenderWorker;
};

} // namespace Q7::ScriptGame::StormGame
