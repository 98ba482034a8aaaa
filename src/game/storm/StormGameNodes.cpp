/*
 * Gives script trees five steps for the storm event and its game: two checks that answer at once,
 * a pause switch, and two waits that stay Running across updates. Checks and waits ask
 * StormGameMgr afresh at each update. An attack goes out through StormGameMgr with an id and is
 * matched to the TEventAttackFinish that carries the same id, so several nodes can wait side by
 * side. Both waits also end when the game is no longer Playing or their time limit passes, so a
 * tree cannot hang on them.
 */
#include "game/storm/StormGameNodes.h"

#include "core/events/EventMgr.h"
#include "engine/loop/Time.h"
#include "engine/reflect/Reflect.h"
#include "game/city/entity/CityEntityMgr.h"
#include "game/city/entity/LCityEntity.h"
#include "game/city/entity/RCityEntity.h"
#include "game/kit/utils/LRandom.h"
#include "game/storm/StormEvents.h"
#include "game/storm/StormGameEntityModule.h"
#include "game/storm/StormGameMgr.h"
#include "game/storm/StormGameUtil.h"
#include "game/storm/StormGuideActions.h"
#include "protocol/messages/common.h"
#include "protocol/messages/mini_game.h"

#include <algorithm>

namespace Q7::ScriptGame::StormGame {
namespace {

bool IsPlaying()
{
    return StormGameMgr::I().CurrentGameState() == StormGameMgr::GameState::Playing;
}

// An empty quest list counts as complete, since all_of is true for it. A null quest, or one in a
// state other than QuestStateNotReward, makes the whole event incomplete.
bool AllQuestsComplete(const cspb::MiniGameStormNtf& data)
{
    return std::ranges::all_of(data.quests, [](const Ptr<cspb::PlayerQuest>& quest) {
        return quest && quest->state == cspb::QuestState::QuestStateNotReward;
    });
}

TaskStatus Of(bool success)
{
    return success ? TaskStatus::Success : TaskStatus::Failure;
}

} // namespace

void StormGameAttackAction::OnCustomStart()
{
    // Cleared at each start: kept from a former run, the action would end at once and not wait for its attack.
    m_AttackFinish = false;
    EventMgr::I().RegisterEvent(this, &StormGameAttackAction::OnAttackFinish);
    // The id is set before the launch, so that a finish event fired from within the launch would
    // already match.
    m_AttackId = LRandom::GetRandomL();
    const AttackData data{.Id = m_AttackId,
                          .Type = AttackType,
                          .Damage = static_cast<float>(Damage),
                          .TargetNum = TargetNum,
                          .Dot = static_cast<float>(Dot),
                          .DotInterval = DotInterval,
                          .DotDuration = DotDuration,
                          .CfgId = TargetCfgId};
    StormGameMgr::I().CustomWeatherAttack(data, DelayMs);
    m_StartTime = Time::ScaledTime();
}

// The event reaches each registered attack node, so finishes of other attacks are passed over by
// their id.
void StormGameAttackAction::OnAttackFinish(const TEventAttackFinish& event)
{
    if (event.Id == m_AttackId) {
        m_AttackFinish = true;
    }
}

// A finished attack, a game that stopped and a timeout all give Success: the tree moves on and
// never sees a Failure here. The limit is counted from the launch, so the delay uses it up too:
// with DelayMs 5000 and NodeMaxDuration 15, about 10 seconds remain for the attack itself.
TaskStatus StormGameAttackAction::OnCustomUpdate()
{
    if (!IsPlaying() || m_AttackFinish) {
        return TaskStatus::Success;
    }
    return Time::ScaledTime() - m_StartTime > NodeMaxDuration ? TaskStatus::Success : TaskStatus::Running;
}

void StormGameAttackAction::OnCustomEnd()
{
    EventMgr::I().UnregisterEvent(this);
}

TaskStatus StormGameEventStageCheck::OnCustomUpdate()
{
    const Ptr<cspb::MiniGameStormNtf> data = StormGameMgr::I().StartData();
    // This stage is tested before the null check because missing data means Success here, but
    // Failure for the other stages.
    if (Stage == EventStage::None) {
        return Of(!data || StormGameMgr::I().CurrentStormState() == StormState::None);
    }
    if (!data) {
        return TaskStatus::Failure;
    }
    const bool complete = AllQuestsComplete(*data);
    // With all quests complete and the reward not drawn, Task fails, Reward succeeds and Finish
    // fails; drawing the reward moves the success to Finish. While a quest is open, Task succeeds
    // whatever the reward flag says.
    switch (Stage) {
    case EventStage::Task:
        return Of(!complete);
    case EventStage::Reward:
        return Of(complete && !data->isDrawPrepareReward);
    case EventStage::Finish:
        return Of(complete && data->isDrawPrepareReward);
    default:
        return TaskStatus::Failure;
    }
}

void StormGamePauseContinueAction::OnCustomStart()
{
    // Pausing stops the game-play clock, and with it the milestones that StormGamePlayModule
    // compares against that clock.
    if (IsPause) {
        StormGameMgr::I().PauseGame();
    } else {
        StormGameMgr::I().ContinueGame();
    }
}

TaskStatus StormGameTaskFinishCheck::OnCustomUpdate()
{
    const Ptr<cspb::MiniGameStormNtf> data = StormGameMgr::I().StartData();
    if (!data) {
        return TaskStatus::Failure;
    }
    // Answers at once and never waits: an event without quests, or without one of this TaskId,
    // gives Failure.
    return Of(std::ranges::any_of(data->quests, [this](const Ptr<cspb::PlayerQuest>& quest) {
        return quest && quest->cfgID == TaskId && quest->state == cspb::QuestState::QuestStateNotReward;
    }));
}

void StormGameFindDamagedAction::OnCustomStart()
{
    m_EndTime = Time::ScaledTime() + MaxDuration;
}

TaskStatus StormGameFindDamagedAction::OnCustomUpdate()
{
    // Unlike the attack node, a timeout is a Failure here, so the tree can tell that no bubble was
    // found. The deadline comes before the search: a bubble that appears after it no longer
    // counts.
    if (Time::ScaledTime() > m_EndTime || !IsPlaying()) {
        return TaskStatus::Failure;
    }
    for (const int64_t id : StormGameEntityModule::I().GetGameEntities()) {
        const auto* target = StormTargets::FindAs<IAttackTarget>(id);
        if (!target || (CfgId > 0 && target->TargetCfgId() != CfgId)) {
            continue;
        }
        RepairState state = RepairState::Intact;
        if (!StormGameUtil::GetRepairState(*target, state) || state != RepairState::Damaged) {
            continue;
        }
        // Being damaged is not enough: the search goes on until the building's entity also has a
        // bubble, so that a following step has something to point at.
        const Ptr<City::LCityEntity> entity = City::CityEntityMgr::I().OneLCityEntity<City::LCityEntity>(id);
        if (entity && entity->BubbleId() > 0) {
            return TaskStatus::Success;
        }
    }
    return TaskStatus::Running;
}

void RegisterStormNodes()
{
    // The strings are the names under which trees know the nodes and their fields, so changing one
    // breaks the trees that use it. Run state such as m_AttackId and m_EndTime is left out, as the
    // nodes set it themselves at each start.
    RegisterStormGuideActions();
    Reflect<StormGameAttackAction, CustomAction>("StormGameAttackAction")
        .Field("NodeMaxDuration", &StormGameAttackAction::NodeMaxDuration)
        .Field("DelayMs", &StormGameAttackAction::DelayMs)
        .Field("AttackType", &StormGameAttackAction::AttackType)
        .Field("Damage", &StormGameAttackAction::Damage)
        .Field("TargetNum", &StormGameAttackAction::TargetNum)
        .Field("Dot", &StormGameAttackAction::Dot)
        .Field("DotInterval", &StormGameAttackAction::DotInterval)
        .Field("DotDuration", &StormGameAttackAction::DotDuration)
        .Field("TargetCfgId", &StormGameAttackAction::TargetCfgId);
    Reflect<StormGameEventStageCheck, CustomAction>("StormGameEventStageCheck")
        .Field("Stage", &StormGameEventStageCheck::Stage);
    Reflect<StormGamePauseContinueAction, CustomAction>("StormGamePauseContinueAction")
        .Field("IsPause", &StormGamePauseContinueAction::IsPause);
    Reflect<StormGameTaskFinishCheck, CustomAction>("StormGameTaskFinishCheck")
        .Field("TaskId", &StormGameTaskFinishCheck::TaskId);
    Reflect<StormGameFindDamagedAction, CustomAction>("StormGameFindDamagedAction")
        .Field("CfgId", &StormGameFindDamagedAction::CfgId)
        .Field("MaxDuration", &StormGameFindDamagedAction::MaxDuration);
}

} // namespace Q7::ScriptGame::StormGame
