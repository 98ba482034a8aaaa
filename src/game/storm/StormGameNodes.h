#pragma once

#include "game/Fwd.h"
#include "script/trees/CustomAction.h"

#include <cstdint>

namespace Q7::ScriptGame::StormGame {

struct TEventAttackFinish;

/// Launches one attack and waits for it, at most `NodeMaxDuration` seconds of engine time.
class StormGameAttackAction final : public CustomAction
{
public:
    float NodeMaxDuration = 15;
    int32_t DelayMs = 0;
    int32_t AttackType = 0;
    int32_t Damage = 0;
    int32_t TargetNum = 0;
    int32_t Dot = 0;
    int32_t DotInterval = 0;
    int32_t DotDuration = 0;
    int32_t TargetCfgId = 0;

protected:
    /// A run begins unfinished, or a second run would end at once.
    void OnCustomStart() override;
    TaskStatus OnCustomUpdate() override;
    void OnCustomEnd() override;

private:
    void OnAttackFinish(const TEventAttackFinish& event);

    int64_t m_AttackId = 0;
    bool m_AttackFinish = false;
    double m_StartTime = 0;
};

/// Tests the stage of the storm event.
class StormGameEventStageCheck final : public CustomAction
{
public:
    enum class EventStage : int32_t
    {
        None = 0,
        Task = 1,
        Reward = 2,
        Finish = 3,
    };

    EventStage Stage = EventStage::None;

protected:
    TaskStatus OnCustomUpdate() override;
};

/// Pauses or continues the game, and succeeds.
class StormGamePauseContinueAction final : public CustomAction
{
public:
    bool IsPause = false;

protected:
    void OnCustomStart() override;
};

/// Succeeds while the preparation quest is done and its reward not drawn.
class StormGameTaskFinishCheck final : public CustomAction
{
public:
    int32_t TaskId = 0;

protected:
    TaskStatus OnCustomUpdate() override;
};

/// Waits until a damaged building of the kind (any for 0) shows its repair bubble, at most `MaxDuration` seconds.
class StormGameFindDamagedAction final : public CustomAction
{
public:
    int32_t CfgId = 0;
    float MaxDuration = 20;

protected:
    void OnCustomStart() override;
    TaskStatus OnCustomUpdate() override;

private:
    double m_EndTime = 0;
};

/// Makes the storm game's tree nodes known by name.
void RegisterStormNodes();

} // namespace Q7::ScriptGame::StormGame
