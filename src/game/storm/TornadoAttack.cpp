/*
 * Moves one waterspout across the map and damages what it passes. `Attack` lays a path of three
 * timed points, from outside through an edge building and out again, and registers `Update`, which
 * places the funnel by the game clock and calls `CheckDamage` while hits remain. Damage spreads
 * from the first building to its neighbours as they come within reach. `Stop` ends the run,
 * whether the path is finished or the attack is cut short, and a single instance holds the state
 * of the one run.
 */
#include "game/storm/TornadoAttack.h"

#include "core/events/EventMgr.h"
#include "core/frame/FrameUpdateRegistry.h"
#include "game/city/block/CityBlockMgr.h"
#include "game/kit/utils/LRandom.h"
#include "game/storm/StormEvents.h"
#include "game/storm/StormGameUtil.h"
#include "game/weather/WeatherModule.h"
#include "net/time/GameTime.h"
#include "script/camera/CameraConfig.h"
#include "script/camera/CameraMgr.h"
#include "script/camera/VibrateMgr.h"

#include <algorithm>

namespace Q7::ScriptGame::StormGame {
namespace {

float SquaredDistance(Vector3 a, Vector3 b)
{
    const Vector3 d = a - b;
    return d.x * d.x + d.y * d.y + d.z * d.z;
}

} // namespace

// A recorded position wins over the target's present one, and `Pos` is the fallback when the
// target has gone, so the path stays usable after a building is destroyed.
Vector3 TornadoAttack::AttackPath::RealPos() const
{
    if (AdjustedPos) {
        return *AdjustedPos;
    }
    if (const ITarget* target = Target ? StormTargets::Find(*Target) : nullptr) {
        return target->TargetPos();
    }
    return Pos;
}

void TornadoAttack::Attack(IAttackTargetSelector& selector, const AttackData& data, OnHit onHit)
{
    // A second waterspout while one runs is dropped, but it is over for the attack system all the same.
    const auto finish = [&data] {
        EventMgr::I().FireEvent("TornadoAttack", TEventAttackFinish{.Id = data.Id, .Type = data.Type});
    };
    // Leaves before any member is written, so the running waterspout keeps its own id and
    // callback.
    if (m_Executing) {
        finish();
        return;
    }
    TargetList targets;
    selector.SelectOutside(1, targets);
    const ITarget* first = targets.empty() ? nullptr : StormTargets::Find(targets.front());
    if (!first) {
        finish();
        return;
    }
    m_Executing = true;
    m_OnHit = std::move(onHit);
    m_Id = data.Id;
    m_Type = data.Type;
    m_RemainCount = data.TargetNum;
    // With 0 hits the division is skipped and the funnel only passes through, as `Update` then
    // checks no damage.
    m_SingleDamage = data.TargetNum != 0 ? data.Damage / static_cast<float>(data.TargetNum) : 0;

    // Points from the middle of all targets to the chosen one, up to 30 degrees off, so the funnel
    // enters from roughly that building's side.
    const Vector3 dir = StormGameUtil::RandomDirection(first->TargetPos() - selector.AllTargetsCenter(), 30);
    const Ptr<SceneCfg>& scene = CameraMgr::I().CurrentSceneCfg();
    const Vector3 center = scene ? scene->DefaultSceneCenter : Vector3();
    m_StartPos = center + dir * SpawnDist;
    const float side = LRandom::GetRandom(0, 2) == 0 ? -1.0F : 1.0F;
    // The exit lies at the same distance from the centre, 80 to 120 degrees round to either side.
    // Entering from +z with a turn of +90, it leaves towards +x.
    m_EndPos = center + StormGameUtil::TurnAboutUp(dir * SpawnDist, side * LRandom::GetRandom(80.0F, 120.0F));

    const int64_t now = GameTime::I().Time();
    m_AttackPath = {
        {.Pos = m_StartPos, .TimeStamp = now},
        {.Target = targets.front(), .Pos = first->TargetPos(), .TimeStamp = now + InOutDuration},
        {.Pos = m_EndPos, .TimeStamp = now + 2 * InOutDuration},
    };
    m_DamageCheckList = {targets.front()};
    m_Index = 0;
    FrameUpdateRegistry::I().RegisterUpdate(this, &TornadoAttack::Update);
}

void TornadoAttack::Update(float /*dt*/)
{
    if (m_AttackPath.empty() || static_cast<size_t>(m_Index) + 1 >= m_AttackPath.size()) {
        Stop();
        return;
    }
    const auto index = static_cast<size_t>(m_Index);
    AttackPath& a = m_AttackPath[index];
    AttackPath& b = m_AttackPath[index + 1];
    const int64_t now = GameTime::I().Time();
    const int64_t span = b.TimeStamp - a.TimeStamp;
    // Progress comes from time stamps and not from `dt`, so a slow frame does not delay the path.
    // Two points with equal times count as finished.
    const float t = span != 0 ? static_cast<float>(now - a.TimeStamp) / static_cast<float>(span) : 1;
    const Vector3 from = a.RealPos();
    Vector3 p = from + (b.RealPos() - from) * std::clamp(t, 0.0F, 1.0F);
    // Late in the first leg the funnel is drawn towards the exit, rounding the corner. The pull is
    // the square of the excess: 0.1 past `CurveStartProgress` moves it 1% of the way. The second
    // leg has no point beyond it and stays straight.
    if (t > CurveStartProgress && index + 2 < m_AttackPath.size()) {
        const float bend = (t - CurveStartProgress) * (t - CurveStartProgress);
        p = p + (m_AttackPath[index + 2].RealPos() - p) * std::min(bend, 1.0F);
    }
    const bool finished = 1 - t <= 0;
    if (finished) {
        // The bend ends the leg away from the building, so the next leg must start from this
        // position or the funnel would jump.
        b.AdjustedPos = p;
    }
    m_CurrentPos = p;
    Weather::WeatherModule::I().TriggerEffect(WeatherUtils::EffectType::Tornado, {.Pos = p});
    if (finished) {
        // After the second leg the index is 2, and the next `Update` finds no further point and
        // stops.
        ++m_Index;
    }
    if (m_RemainCount >= 1) {
        CheckDamage();
    }
}

void TornadoAttack::CheckDamage()
{
    std::vector<int64_t> hitNow;
    std::set<int64_t> neighbours;
    for (const int64_t id : std::vector<int64_t>(m_DamageCheckList)) {
        IAttackTarget* target = StormTargets::FindAs<IAttackTarget>(id);
        if (!target) {
            continue;
        }
        const float reach = target->AttackTargetRadius() + DamageRadius;
        // Squared lengths are compared, which saves the root; a target exactly at the reach is not
        // hit.
        if (SquaredDistance(target->TargetPos(), m_CurrentPos) >= reach * reach) {
            continue;
        }
        hitNow.push_back(id);
        m_DamagedTarget.insert(id);
        --m_RemainCount;
        target->UnderAttack(this, m_SingleDamage);
        if (m_OnHit) {
            m_OnHit(*target);
        }
        VibrateMgr::Play();
        // The hits are a shared budget, so the remaining candidates are spared once it is used up.
        if (m_RemainCount == 0) {
            break;
        }
        std::set<int64_t> around;
        City::CityBlockMgr::I().GetAroundIdData(target->TargetRect(), around);
        for (const int64_t neighbour : around) {
            // Buildings already hit are left out, so each takes damage at most once per run.
            if (StormTargets::FindAs<IAttackTarget>(neighbour) && !m_DamagedTarget.contains(neighbour)) {
                neighbours.insert(neighbour);
            }
        }
    }
    if (m_RemainCount >= 1) {
        std::erase_if(m_DamageCheckList, [&](int64_t id) { return std::ranges::find(hitNow, id) != hitNow.end(); });
        // Neighbours join only after the loop and are tested from the next frame on, so one frame
        // cannot run through a whole chain of buildings.
        for (const int64_t neighbour : neighbours) {
            if (std::ranges::find(m_DamageCheckList, neighbour) == m_DamageCheckList.end()) {
                m_DamageCheckList.push_back(neighbour);
            }
        }
    }
}

void TornadoAttack::Stop()
{
    // Makes a repeated stop harmless: the finish event is fired once per run.
    if (!m_Executing) {
        return;
    }
    FrameUpdateRegistry::I().UnregisterUpdate(this);
    m_Index = 0;
    m_DamagedTarget.clear();
    m_DamageCheckList.clear();
    m_AttackPath.clear();
    // Cleared before the event below, so a listener that starts a new waterspout at once is not
    // turned away.
    m_Executing = false;
    m_OnHit = nullptr;
    Weather::WeatherModule::I().EndEffect(WeatherUtils::EffectType::Tornado, {});
    EventMgr::I().FireEvent("TornadoAttack", TEventAttackFinish{.Id = m_Id, .Type = m_Type});
}

} // namespace Q7::ScriptGame::StormGame
