/*
 * Keeps the hit points and repair state of the storm game's repairable targets and assigns workers
 * to them. After Init, AppendTarget registers the targets; each Update then adds up repair
 * progress, refreshes each target's state and applies its pending damage and repair.
 * StartRepairMove puts workers on a target, and their repair counts at once; the figures seen
 * walking are separate client entities that only illustrate it. State changes drive the rest: a
 * target that breaks or is fully repaired releases its workers through CancelAll. Targets are held
 * by id and looked up when needed, as one may vanish in between.
 */
#include "game/storm/RepairSystem.h"

#include "config/tables/constants.h"
#include "config/tables/storm.h"
#include "core/events/EventMgr.h"
#include "engine/tasks/Wait.h"
#include "game/city/entity/LCityEntity.h"
#include "game/storm/AttackSystem.h"
#include "game/storm/StormEvents.h"
#include "game/storm/StormGameEntityModule.h"
#include "game/storm/StormGameMgr.h"
#include "game/storm/StormGamePlayModule.h"
#include "game/storm/StormGameUtil.h"
#include "game/workers/WorkerActionModel.h"
#include "game/workers/WorkerMgr.h"
#include "game/workers/queue/ClientWorkerCenter.h"
#include "protocol/messages/city.h"

#include <cmath>
#include <limits>

namespace Q7::ScriptGame::StormGame {
namespace {

// The smallest positive float, so a strict comparison against it holds for an exact zero alone.
// That is enough for hit points, because the clamp in RefreshHp lands exactly on 0 or on the
// maximum.
constexpr float kTolerance = std::numeric_limits<float>::denorm_min();
/// The hit points below which a target with nobody on it counts as damaged: the storm buildings' maximum.
constexpr float kDamagedBelow = 100;
/// Between two shown workers leaving for one repair.
constexpr double kWorkerLeaveInterval = 0.35;

bool IsZero(float value)
{
    return std::fabs(value) <= kTolerance;
}

float SquaredDistance(Vector3 a, Vector3 b)
{
    const Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

} // namespace

int64_t RepairSystem::Now()
{
    return StormGameMgr::I().GamePlayCurrentTime();
}

void RepairSystem::Init(std::vector<int64_t> workers)
{
    m_Workers = std::move(workers);
    m_WorkingWorkers.clear();
    m_Targets.clear();
    m_RepairMoving.clear();
    m_RepairingTargets.clear();
    m_RenderWorkerSpawners.clear();
}

// A target can play two independent parts here: a building that shown workers come out of, if its
// table row allows it, and something to repair. A repairable target starts at full hit points, and
// appending the same id again replaces its record with a fresh one.
void RepairSystem::AppendTarget(const ITarget& target)
{
    const Ptr<XCfg::StormGameBuilding> row = StormGameUtil::GetStormBuildingByBuildingCfgId(target.TargetCfgId());
    if (row && row->CanWorkerOut) {
        m_RenderWorkerSpawners.insert(target.TargetId());
    }
    if (const auto* repairable = dynamic_cast<const IRepairTarget*>(&target)) {
        m_Targets.insert_or_assign(target.TargetId(),
                                   RepairTargetWrap{.Target = target.TargetId(), .Hp = repairable->MaxHp()});
    }
}

void RepairSystem::DeInit()
{
    m_Workers.clear();
    m_WorkingWorkers.clear();
    m_Targets.clear();
    m_RepairMoving.clear();
    m_RepairingTargets.clear();
}

void RepairSystem::Update(float /*dt*/)
{
    if (!m_RenderWorker2Spawner.empty()) {
        std::vector<int64_t> home;
        for (const auto& [shown, spawner] : m_RenderWorker2Spawner) {
            const Worker::WorkerActionModel* model = Worker::WorkerMgr::I().GetWorkerActionModel(shown);
            // A shown worker without a model counts as home too, so its entity does not linger.
            // The ids are collected first because erasing inside the loop would invalidate its
            // iterator.
            if (!model || model->ActionState() == Worker::WorkerActionState::InHome) {
                home.push_back(shown);
            }
        }
        for (const int64_t shown : home) {
            m_RenderWorker2Spawner.erase(shown);
            StormGameEntityModule::I().DeleteGameEntity(shown);
        }
    }
    // Progress comes first, so that the RefreshHp below already applies this frame's repair. For
    // each target the state is refreshed before the hit points, which means that hit points
    // reaching 0 in this frame show up as Broken in the next one.
    UpdateRepairing();
    // Reactions to a state change may change the map: walk the ids of this frame.
    std::vector<int64_t> ids;
    for (const auto& [id, wrap] : m_Targets) {
        ids.push_back(id);
    }
    for (const int64_t id : ids) {
        if (!m_Targets.contains(id)) {
            continue;
        }
        RefreshState(m_Targets.at(id));
        if (m_Targets.contains(id)) {
            RefreshHp(m_Targets.at(id));
        }
    }
}

void RepairSystem::UpdateRepairing()
{
    const int64_t now = Now();
    const auto speed = static_cast<float>(XCfg::ConstMiniGame::I().ReparSpeed());
    for (const auto& [id, workers] : m_RepairingTargets) {
        if (!m_Targets.contains(id)) {
            continue;
        }
        RepairTargetWrap& wrap = m_Targets.at(id);
        // Times are in milliseconds and the speed is per second: 500 ms at a speed of 4 add 2 hit
        // points. The rate belongs to the target and does not grow with the number of its workers.
        wrap.Repair += static_cast<float>(now - wrap.LastRepairTime) / 1000 * speed;
        wrap.LastRepairTime = now;
    }
}

void RepairSystem::RefreshHp(RepairTargetWrap& wrap)
{
    IRepairTarget* target = StormTargets::FindAs<IRepairTarget>(wrap.Target);
    // A broken target's hit points stay frozen until workers are put on it, which moves it to
    // Repairing.
    if (!target || wrap.State == RepairState::Broken) {
        return;
    }
    const float damage = target->Damage();
    const float repair = wrap.Repair;
    if (IsZero(damage) && IsZero(repair)) {
        return;
    }
    wrap.Repair = 0;
    const float pre = wrap.Hp;
    // Damage and repair are netted before the clamp: 95 + 10 - 2 is 103 and becomes 100 at a
    // maximum of 100. The target's damage is then reset so that it is not counted again, while
    // OnHpChange still gets the full amounts of both.
    wrap.Hp = std::clamp(pre + repair - damage, 0.0F, target->MaxHp());
    target->SetDamage(0);
    target->OnHpChange(pre, wrap.Hp, damage, repair);
}

// Derives the state from the hit points and the target's set of repairers, without changing
// anything. A target that cannot be found keeps its last state.
RepairState RepairSystem::GetRepairState(const RepairTargetWrap& wrap) const
{
    IRepairTarget* target = StormTargets::FindAs<IRepairTarget>(wrap.Target);
    if (!target) {
        return wrap.State;
    }
    const std::set<int64_t>* repairers = target->Repairers();
    // Tested before Broken on purpose of order: with a repairer assigned, a target at 0 hit points
    // counts as Repairing, so a broken one can be brought back.
    if (repairers && !repairers->empty()) {
        return std::fabs(wrap.Hp - target->MaxHp()) < kTolerance ? RepairState::Intact : RepairState::Repairing;
    }
    if (std::fabs(wrap.Hp) < kTolerance && target->CanBroken()) {
        return RepairState::Broken;
    }
    return wrap.Hp < kDamagedBelow ? RepairState::Damaged : RepairState::Intact;
}

void RepairSystem::RefreshState(RepairTargetWrap& wrap)
{
    const RepairState cur = GetRepairState(wrap);
    if (cur == wrap.State) {
        return;
    }
    const RepairState pre = wrap.State;
    const int64_t id = wrap.Target;
    // Stored before the reactions run, so that a handler asking GetTargetState already sees the
    // new state and a nested refresh does not react to the same change twice.
    wrap.State = cur;
    OnRepairStateChange(wrap, pre, cur);
    // The reaction may have ended the game and dropped the records: look the target up again.
    IRepairTarget* target = StormTargets::FindAs<IRepairTarget>(id);
    if (!target) {
        return;
    }
    target->OnRepairStateChange(pre, cur);
    EventMgr::I().FireEvent(this, TEventRepairStateChange{.Target = target, .Pre = pre, .Cur = cur});
}

void RepairSystem::OnRepairStateChange(RepairTargetWrap& wrap, RepairState pre, RepairState cur)
{
    switch (cur) {
    case RepairState::Broken:
        CancelAll(wrap.Target);
        break;
    case RepairState::Repairing:
        if (const Ptr<AttackSystem> attacks = StormGamePlayModule::I().WeatherAttackSystem;
            attacks && StormTargets::FindAs<IAttackTarget>(wrap.Target)) {
            // Starting a repair ends the lasting damage on the target, which would otherwise keep
            // working against the workers.
            attacks->DotComp().Remove(wrap.Target);
        }
        break;
    case RepairState::Intact:
        // Only a repair that ran to the end is reported as finished; turning Intact from another
        // state has no reaction here.
        if (pre == RepairState::Repairing) {
            CancelAll(wrap.Target);
            FinishRepair(wrap);
        }
        break;
    default:
        break;
    }
}

void RepairSystem::FinishRepair(RepairTargetWrap& wrap)
{
    const int64_t id = wrap.Target;
    // Must come before the times are zeroed: it takes the target out of m_RepairingTargets, where
    // the next UpdateRepairing would otherwise count the time elapsed since 0.
    CancelAll(id);
    if (!m_Targets.contains(id)) {
        return;
    }
    RepairTargetWrap& record = m_Targets.at(id);
    // Adds to the time of earlier finished repairs, so the amount reported below is a running
    // total: 2000 ms before and 3000 ms now at a speed of 4 report 20.
    record.RepairDuration = record.RepairDuration + Now() - record.RepairStartTime;
    record.LastRepairTime = 0;
    record.RepairStartTime = 0;
    const auto speed = static_cast<float>(XCfg::ConstMiniGame::I().ReparSpeed());
    const float pct = speed / 1000 * static_cast<float>(record.RepairDuration);
    if (IRepairTarget* target = StormTargets::FindAs<IRepairTarget>(id)) {
        EventMgr::I().FireEvent(this, TEventRepairFinish{.Target = target, .RepairPct = pct});
    }
}

// Appends to the result without clearing it. A count below 1 means no limit, and the total
// includes busy workers: with 5 workers, 2 of them busy, a count of 0 appends 3 and reports 5.
void RepairSystem::GetIdleWorkers(std::vector<int64_t>& result, int32_t& totalWorkers, int32_t count) const
{
    totalWorkers = static_cast<int32_t>(m_Workers.size());
    int32_t appended = 0;
    for (const int64_t worker : m_Workers) {
        if (count >= 1 && appended >= count) {
            break;
        }
        if (!m_WorkingWorkers.contains(worker)) {
            result.push_back(worker);
            ++appended;
        }
    }
}

void RepairSystem::DistributeWorker(int64_t id, bool isCancel)
{
    // The event fires on a real change alone, so RepairMove and RepairerArrive can both mark the
    // same worker as busy and listeners hear of it once.
    const bool changed = isCancel ? m_WorkingWorkers.erase(id) > 0 : m_WorkingWorkers.insert(id).second;
    if (changed) {
        EventMgr::I().FireEvent(this, TEventWorkerDistribute{.WorkerId = id, .IsCancel = isCancel});
    }
}

void RepairSystem::StartRepairMove(const IRepairTarget& target, std::vector<int64_t> workers)
{
    static_cast<void>(RepairMove(target.TargetId(), std::move(workers)));
}

// Bound to the game: its waits end with the exit, and nothing of a torn-down game is touched afterwards.
engine::Task<> RepairSystem::RepairMove(int64_t target, std::vector<int64_t> workers)
{
    if (!m_Targets.contains(target)) {
        co_return;
    }
    IRepairTarget* repairable = StormTargets::FindAs<IRepairTarget>(target);
    if (!repairable) {
        co_return;
    }
    if (!repairable->Repairers()) {
        repairable->SetRepairers({});
    }
    // The order matters: the worker has to be among the repairers before RefreshState can see a
    // repair, and needs its moving entry before RepairerArrive, which reads the target from it.
    // All workers are at work before the first wait below.
    for (const int64_t worker : workers) {
        if (std::set<int64_t>* repairers = repairable->Repairers()) {
            repairers->insert(worker);
        }
        m_RepairMoving.insert_or_assign(worker, target);
        DistributeWorker(worker, false);
        if (m_Targets.contains(target)) {
            RefreshState(m_Targets.at(target));
        }
        RepairerArrive(worker);
    }
    const engine::CancellationToken token = StormGameMgr::I().GameToken();
    // Presentation only. The shown workers leave one after another, so the third appears at least
    // 0.7 s after the first.
    for (const int64_t worker : workers) {
        co_await RenderWorkerRepair(worker, target);
        co_await engine::Delay(kWorkerLeaveInterval, token);
    }
}

void RepairSystem::RepairerArrive(int64_t worker)
{
    const auto moving = m_RepairMoving.find(worker);
    if (moving == m_RepairMoving.end()) {
        return;
    }
    const int64_t target = moving->second;
    m_RepairMoving.erase(worker);
    if (!m_Targets.contains(target)) {
        return;
    }
    DistributeWorker(worker, false);
    RepairTargetWrap& wrap = m_Targets.at(target);
    // Starts the clock at the arrival, so that the next UpdateRepairing adds only the time since
    // then.
    wrap.LastRepairTime = wrap.RepairStartTime = Now();
    m_RepairingTargets[target].push_back(worker);
}

// Shows a client-side worker walking from the nearest suitable building to the damaged one. If no
// such building or no unit template is found, nothing is shown and the repair goes on regardless.
engine::Task<> RepairSystem::RenderWorkerRepair(int64_t workerId, int64_t target)
{
    const engine::CancellationToken token = StormGameMgr::I().GameToken();
    const ITarget* damaged = StormTargets::Find(target);
    // Checked again for each worker, since the repair may have been cancelled or the target lost
    // while earlier workers were leaving.
    if (!m_WorkingWorkers.contains(workerId) || !damaged || token.IsCancelled()) {
        co_return;
    }
    int64_t nearest = 0;
    bool found = false;
    float best = 0;
    for (const int64_t spawner : m_RenderWorkerSpawners) {
        const ITarget* building = StormTargets::Find(spawner);
        if (spawner == target || !building) {
            continue;
        }
        // Squared distances keep the same order without a root: 3 and 4 units compare as 9 and 16.
        // On a tie the spawner met first stays.
        const float distance = SquaredDistance(building->TargetPos(), damaged->TargetPos());
        if (!found || distance < best) {
            found = true;
            best = distance;
            nearest = spawner;
        }
    }
    const Ptr<cspb::CityUnitInfo> templateInfo =
        StormGameEntityModule::I().GetStormGameWorkerTemplateUnitInfo(workerId);
    if (!found || !templateInfo) {
        co_return;
    }
    const Ptr<City::LCityEntity> shown = Worker::ClientWorkerCenter::CreateClientWorkerInBuilding(
        *templateInfo, nearest,
        [](const Ptr<cspb::CityUnitInfo>& info) { return StormGameEntityModule::I().CreateStormUnit(info); });
    if (!shown) {
        co_return;
    }
    const int64_t shownId = shown->ID();
    // The two maps form a chain, from worker to shown entity to home building, which
    // RenderWorkerBack follows to send the figure home.
    m_RenderWorker2Spawner.insert_or_assign(shownId, nearest);
    m_WorkerId2RenderWorker.insert_or_assign(workerId, shownId);
    if (Worker::WorkerActionModel* model = Worker::WorkerMgr::I().GetWorkerActionModel(shownId)) {
        model->WidgetCategory = WidgetCategory::Storm;
        model->TrafficScene = City::TrafficScene::StormGame;
        model->AddEnvFlag(Worker::WorkerEnvState::InStormGame);
    }
    co_await engine::NextFrame(token);
    // The worker may have been released during the frame just waited; it must not then be sent out
    // to repair.
    if (m_WorkingWorkers.contains(workerId)) {
        Worker::ClientWorkerCenter::ClientRepair(shownId, target);
    }
}

void RepairSystem::RenderWorkerBack(int64_t workerId)
{
    const auto shown = m_WorkerId2RenderWorker.find(workerId);
    if (shown == m_WorkerId2RenderWorker.end()) {
        return;
    }
    const int64_t shownId = shown->second;
    // Drops the first link alone. The entry in m_RenderWorker2Spawner stays until Update finds the
    // figure at home and deletes its entity.
    m_WorkerId2RenderWorker.erase(workerId);
    const auto spawner = m_RenderWorker2Spawner.find(shownId);
    if (spawner == m_RenderWorker2Spawner.end()) {
        return;
    }
    if (Worker::WorkerActionModel* model = Worker::WorkerMgr::I().GetWorkerActionModel(shownId)) {
        model->TrafficScene = City::TrafficScene::None;
    }
    Worker::ClientWorkerCenter::ClientEnterHouse(shownId, spawner->second, Worker::CommandSource::Player);
}

// Does nothing unless this worker is on its way to this very target. The target's state is not
// touched here; the next Update derives it from the repairers that remain.
void RepairSystem::CancelMoving(int64_t targetId, int64_t workerId)
{
    const auto moving = m_RepairMoving.find(workerId);
    if (!m_Targets.contains(targetId) || moving == m_RepairMoving.end() || moving->second != targetId) {
        return;
    }
    if (IRepairTarget* target = StormTargets::FindAs<IRepairTarget>(targetId); target && target->Repairers()) {
        target->Repairers()->erase(workerId);
    }
    m_RepairMoving.erase(workerId);
    DistributeWorker(workerId, true);
    RenderWorkerBack(workerId);
}

void RepairSystem::CancelRepairing(int64_t targetId, int64_t workerId)
{
    const auto repairing = m_RepairingTargets.find(targetId);
    if (!m_Targets.contains(targetId) || repairing == m_RepairingTargets.end()) {
        return;
    }
    std::vector<int64_t>& list = m_RepairingTargets.at(targetId);
    const auto at = std::ranges::find(list, workerId);
    if (at == list.end()) {
        return;
    }
    list.erase(at);
    if (IRepairTarget* target = StormTargets::FindAs<IRepairTarget>(targetId); target && target->Repairers()) {
        target->Repairers()->erase(workerId);
    }
    DistributeWorker(workerId, true);
    // An empty list must not stay behind, because UpdateRepairing adds progress for each entry of
    // the map without looking at its workers.
    if (list.empty()) {
        m_RepairingTargets.erase(targetId);
    }
    RenderWorkerBack(workerId);
}

void RepairSystem::CancelAll(int64_t targetId)
{
    // Both groups are copied before anything is cancelled, since CancelMoving and CancelRepairing
    // erase from the containers that would be walked. Calling this for a target without workers
    // has no effect.
    std::vector<int64_t> moving;
    for (const auto& [worker, target] : m_RepairMoving) {
        if (target == targetId) {
            moving.push_back(worker);
        }
    }
    const auto repairing = m_RepairingTargets.find(targetId);
    const std::vector<int64_t> repairers =
        repairing == m_RepairingTargets.end() ? std::vector<int64_t>() : repairing->second;
    for (const int64_t worker : moving) {
        CancelMoving(targetId, worker);
    }
    for (const int64_t worker : repairers) {
        CancelRepairing(targetId, worker);
    }
}

bool RepairSystem::GetTargetState(int64_t id, RepairState& state) const
{
    const auto found = m_Targets.find(id);
    if (found == m_Targets.end()) {
        // An unknown id still sets the output, to Intact, so callers that must tell it from an
        // undamaged target need the return value.
        state = RepairState::Intact;
        return false;
    }
    state = found->second.State;
    return true;
}

// Counts by the state of the last refresh: a target whose hit points have just reached 0 still
// survives here until the next Update marks it as Broken.
int32_t RepairSystem::GetSurviveBuildingCount(int32_t& total) const
{
    total = static_cast<int32_t>(m_Targets.size());
    int32_t survivors = 0;
    for (const auto& [id, wrap] : m_Targets) {
        if (wrap.State != RepairState::Broken) {
            ++survivors;
        }
    }
    return survivors;
}

} // namespace Q7::ScriptGame::StormGame
